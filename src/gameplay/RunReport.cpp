/*
 * Copies the totals of a run out of the live game objects and prints a finished report as JSON.
 * TakeRunTotals reads the controller, its doll and its vehicle into a RunReport and can be called
 * again as the run goes on, each call replacing the earlier figures. RunReportJson works from the
 * report alone, so it needs no running game. The remaining fields, such as outcome, states and
 * economy, have to be filled in by the caller before printing.
 */
#include "gameplay/RunReport.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "gameplay/GameController.h"
#include "gameplay/RunFile.h"
#include "platform/text/DateTimeText.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {

namespace {

using Json = nlohmann::ordered_json;

// A float as its shortest decimal form (0.1f prints 0.1, not 0.10000000149011612): the values are
// floats in the game, and the report should read as they do.
Json Short(double value) {
    // Narrowing recovers the game's float from its widened copy; a value that was a true double
    // keeps only float precision.
    const float f = static_cast<float>(value);
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    if (ec != std::errc()) return value;
    // to_chars writes no terminating zero, so the text goes through a std::string before strtod.
    // The result is the double nearest to the short text, which the JSON writer then prints just
    // as briefly.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

}  // namespace

// Overwrites the scores and the doll and vehicle entries with the present values, so nothing adds
// up over repeated calls.
void TakeRunTotals(const GameController& controller, RunReport& report) {
    const Score& score = controller.score;
    report.totalScore = score.totalScore;
    report.damageScore = score.damageScore;
    report.airScore = score.airScore;
    report.flipScore = score.flipScore;
    report.boneBreakScore = score.boneBreakScore;
    report.vehicleScore = score.vehicleScore;
    report.dismemberScore = score.dismemberScore;
    report.vehicleBreaks = controller.currentVehicle ? controller.currentVehicle->totalBreaks : 0;
    if (const Vehicle* vehicle = controller.currentVehicle.get()) {
        // An existing entry is reused because letGoTime and topSpeed are not read here; a fresh
        // emplace on each call would wipe what the caller had recorded in them.
        RunVehicleTotals& totals = report.vehicle ? *report.vehicle : report.vehicle.emplace();
        totals.name = vehicle->itemName;
        totals.totalBreaks = vehicle->totalBreaks;
        totals.engineRunning = vehicle->running();
    } else {
        // With no vehicle the whole entry goes, including any let-go time and top speed, and the
        // report prints null for it.
        report.vehicle.reset();
    }
    // Unlike the vehicle, the doll entry can be rebuilt from nothing, since all its fields are
    // copied from the doll below.
    report.doll.reset();
    if (const Doll* doll = controller.currentDoll.get()) {
        RunDollTotals& totals = report.doll.emplace();
        totals.TotalAirTime = doll->TotalAirTime;
        totals.TotalFlipCount = doll->TotalFlipCount;
        totals.TotalDistance = doll->TotalDistance;
        totals.maxVelocity = doll->maxVelocity;
        totals.totalBoneBreaks = doll->totalBoneBreaks;
        totals.totalHeadBreaks = doll->totalHeadBreaks;
        totals.totalSpineBreak = doll->totalSpineBreak;
        totals.totalArmBreak = doll->totalArmBreak;
        totals.totalLegBreak = doll->totalLegBreak;
        totals.totalDismemberments = doll->totalDismemberments;
        totals.listBreakPart = doll->listBreakPart;
        totals.listTearedPart = doll->listTearedPart;
    }
}

// The names are part of the printed report, so renaming one changes what scripts reading it must
// match.
std::string_view GameStateName(GAMESTATE state) {
    switch (state) {
        case GAMESTATE::JUST_LOADED:
            return "JUST_LOADED";
        case GAMESTATE::PREGAME_READY:
            return "PREGAME_READY";
        case GAMESTATE::PREGAME_PROPS:
            return "PREGAME_PROPS";
        case GAMESTATE::SIMULATING:
            return "SIMULATING";
        case GAMESTATE::POSTGAME:
            return "POSTGAME";
        case GAMESTATE::PAUSE:
            return "PAUSE";
    }
    // Reached only by a value that matches no case above.
    return "JUST_LOADED";
}

std::string_view RunOutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Postgame:
            return "postgame";
        case RunOutcome::TimeLimit:
            return "timeLimit";
        case RunOutcome::Stopped:
            return "stopped";
    }
    return "stopped";
}

// Keys appear in the order they are assigned here, because ordered_json keeps insertion order;
// moving a line moves its key in the output. Optional parts that are absent print as null instead
// of being left out, so a reader finds the same top-level keys in every report.
std::string RunReportJson(const RunReport& report) {
    Json out;
    out["level"] = report.level;
    out["levelName"] = report.levelName;
    out["levelId"] = report.levelId;
    out["props"] = report.props;
    // Made an array explicitly, because a default Json is null: a run where no prop acted prints
    // [] here. The other lists built by a loop below start the same way.
    Json acted = Json::array();
    for (const RunPropDeed& deed : report.propsActed)
        acted.push_back({{"prop", deed.prop}, {"deed", deed.deed}});
    out["propsActed"] = acted;
    Json coins = Json::array();
    for (const RunCoinPickup& coin : report.coinsPicked)
        coins.push_back({{"coin", coin.coin}, {"paid", coin.paid}});
    out["coinsPicked"] = coins;
    out["mode"] = PlayModeName(report.mode);
    out["seed"] = report.seed;
    // The power is a float, and widening it directly would print the stray digits that Short
    // removes.
    out["power"] = Short(report.power);
    out["outcome"] = RunOutcomeName(report.outcome);
    // Counted from the start of the run scene, whereas runTime below counts from the launch: a
    // launch at 0.5 with a run time of 12 ends at 12.5 on the scene's clock.
    out["launchTime"] = Short(report.launchTime);
    out["runTime"] = Short(report.runTime);
    out["frames"] = report.frames;
    out["revivalDeclined"] = report.revivalDeclined;
    out["score"] = {{"total", report.totalScore},
                    {"damage", report.damageScore},
                    {"air", report.airScore},
                    {"flip", report.flipScore},
                    {"boneBreak", report.boneBreakScore},
                    {"vehicle", report.vehicleScore},
                    {"dismember", report.dismemberScore}};
    if (report.doll) {
        const RunDollTotals& d = *report.doll;
        out["doll"] = {{"TotalAirTime", Short(d.TotalAirTime)},
                       {"TotalFlipCount", Short(d.TotalFlipCount)},
                       {"TotalDistance", Short(d.TotalDistance)},
                       {"maxVelocity", Short(d.maxVelocity)},
                       {"totalBoneBreaks", d.totalBoneBreaks},
                       {"totalHeadBreaks", d.totalHeadBreaks},
                       {"totalSpineBreak", d.totalSpineBreak},
                       {"totalArmBreak", d.totalArmBreak},
                       {"totalLegBreak", d.totalLegBreak},
                       {"totalDismemberments", d.totalDismemberments},
                       {"listBreakPart", d.listBreakPart},
                       {"listTearedPart", d.listTearedPart}};
    } else {
        out["doll"] = nullptr;
    }
    // The same count as totalBreaks in the vehicle object when TakeRunTotals filled both, but this
    // one is a plain 0 where there is no vehicle.
    out["vehicleBreaks"] = report.vehicleBreaks;
    if (report.vehicle) {
        const RunVehicleTotals& v = *report.vehicle;
        // Both arms of the letGoTime choice are wrapped in Json because a conditional needs one
        // common type; null means the doll never let go, which a time of 0 could not tell apart.
        out["vehicle"] = {{"name", v.name},
                          {"totalBreaks", v.totalBreaks},
                          {"engineRunning", v.engineRunning},
                          {"letGoTime", v.letGoTime ? Json(Short(*v.letGoTime)) : Json(nullptr)},
                          {"topSpeed", Short(v.topSpeed)}};
    } else {
        out["vehicle"] = nullptr;
    }
    // Each entry pairs a state with its time on the scene's clock, the one launchTime uses, so the
    // two can be compared directly.
    Json states = Json::array();
    for (const RunStateChange& change : report.states)
        states.push_back(
            {{"state", GameStateName(change.state)}, {"gameTime", Short(change.gameTime)}});
    out["states"] = std::move(states);
    if (report.dismount) {
        const DismountData& d = *report.dismount;
        out["dismount"] = {{"Time", FormatDateTime(d.Time, "yyyy-MM-dd HH:mm:ss")},
                           {"LevelName", d.LevelName},
                           {"DollName", d.DollName},
                           {"VehicleName", d.VehicleName},
                           {"PosePrefix", d.PosePrefix},
                           {"PoseIndex", d.PoseIndex},
                           {"KitName", d.KitName},
                           {"PropNames", d.PropNames},
                           {"SpawnedIds", d.SpawnedIds},
                           {"Score", Short(d.Score)}};
    } else {
        out["dismount"] = nullptr;
    }
    if (report.results) {
        const RunResults& r = *report.results;
        // The key coinEarned holds coinEarnedAmount, so the two names differ; coinsCredited can
        // still be 0 if the books were read before the count-up was done.
        out["results"] = {{"baseCoin", r.baseCoin},
                          {"levelCoin", r.levelCoin},
                          {"vehicleCoin", r.vehicleCoin},
                          {"dollCoin", r.dollCoin},
                          {"coinEarned", r.coinEarnedAmount},
                          {"coinsCredited", r.coinsCredited},
                          {"bestScoreBefore", r.bestScoreBefore},
                          {"bestScoreAfter", r.bestScoreAfter}};
    } else {
        out["results"] = nullptr;
    }
    // The economy is not optional, so its keys are printed even for a run that moved nothing.
    const RunEconomy& e = report.economy;
    out["coins"] = {{"before", e.coinsBefore}, {"after", e.coinsAfter}};
    Json achievements = Json::array();
    for (const RunAchievementChange& a : e.achievements)
        achievements.push_back(
            {{"id", a.id}, {"key", a.key}, {"before", a.before}, {"after", a.after}});
    out["achievements"] = achievements;
    Json unlocks = Json::array();
    for (const RunUnlockChange& u : e.unlockProgress)
        unlocks.push_back(
            {{"item", u.item}, {"before", Short(u.before)}, {"after", Short(u.after)}});
    out["unlockProgress"] = unlocks;
    out["itemsUnlocked"] = e.itemsUnlocked;
    // Indents by two spaces. Strings in the report have to be valid UTF-8, since dump throws on
    // anything else.
    return out.dump(2) + "\n";
}

}  // namespace crashlab
