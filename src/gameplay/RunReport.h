#pragma once
// What a played run file reports: the points by source, the doll's run totals, every change of
// the state of play with its game time, and the run record the controller wrote. Printed as JSON
// (docs/run-files.md), so scripts and tests can compare runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/DismountData.h"
#include "gameplay/GameState.h"
#include "gameplay/RunEconomy.h"
#include "gameplay/RunServices.h"
#include "progression/ShopType.h"

namespace crashlab {

class Doll;
class GameController;

enum class RunOutcome {
    Postgame,   // the controller ended the run
    TimeLimit,  // the run file's time limit came first
    Stopped,    // the frames stopped coming (a window was closed)
};

struct RunStateChange {
    GAMESTATE state = GAMESTATE::JUST_LOADED;
    double gameTime = 0;  // game seconds since the run scene started
};

struct RunDollTotals {
    double TotalAirTime = 0;
    double TotalFlipCount = 0;
    double TotalDistance = 0;
    double maxVelocity = 0;
    int32_t totalBoneBreaks = 0;
    int32_t totalHeadBreaks = 0;
    int32_t totalSpineBreak = 0;
    int32_t totalArmBreak = 0;
    int32_t totalLegBreak = 0;
    int32_t totalDismemberments = 0;
    std::vector<std::string> listBreakPart;
    std::vector<std::string> listTearedPart;
};

struct RunVehicleTotals {
    std::string name;
    int32_t totalBreaks = 0;
    bool engineRunning = false;       // at the end of the report
    std::optional<double> letGoTime;  // game seconds after the launch; none if it never did
    double topSpeed = 0;              // of the vehicle's first part, m/s
};

// A prop of the run and what it did ("exploded", "fired", "cut", ...).
struct RunPropDeed {
    std::string prop;
    std::string deed;
};

// An in-level coin the run took: its index in its level and the coins it paid.
struct RunCoinPickup {
    int32_t coin = 0;
    int32_t paid = 0;
};

struct RunReport {
    std::string level;               // as the run file named it
    std::string levelName;           // the level played
    int32_t levelId = -1;            // its catalogue id; -1 for the test ground
    std::vector<std::string> props;  // the prop in each slot at the launch ("" for none)
    std::vector<RunPropDeed> propsActed;
    std::vector<RunCoinPickup> coinsPicked;  // in the order they paid out
    PlayMode mode = PlayMode::Normal;
    uint32_t seed = 0;
    float power = 0;
    RunOutcome outcome = RunOutcome::Postgame;
    double launchTime = 0;  // game seconds since the run scene started
    double runTime = 0;     // game seconds from the launch to the end of the report
    uint64_t frames = 0;    // frames from the launch to the end of the report
    bool revivalDeclined = false;

    int64_t totalScore = 0;
    int64_t damageScore = 0;
    int64_t airScore = 0;
    int64_t flipScore = 0;
    int64_t boneBreakScore = 0;
    int64_t vehicleScore = 0;
    int64_t dismemberScore = 0;

    std::optional<RunDollTotals> doll;  // none when the set-up has no doll
    int32_t vehicleBreaks = 0;
    std::optional<RunVehicleTotals> vehicle;  // none when the set-up has no vehicle
    std::vector<RunStateChange> states;
    std::optional<DismountData> dismount;  // written by the controller when the run ended
    std::optional<RunResults> results;     // the results' books, when the run ended
    RunEconomy economy;                    // what the run moved in the stored books
};

// The points and the doll's totals as they stand now.
void TakeRunTotals(const GameController& controller, RunReport& report);

std::string_view GameStateName(GAMESTATE state);
std::string_view RunOutcomeName(RunOutcome outcome);

// The report as an indented JSON object with a fixed key order, ending in a newline.
std::string RunReportJson(const RunReport& report);

}  // namespace crashlab
