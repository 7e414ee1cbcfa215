/*
 * Plays one run file from scene load to report with nobody at the controls. The caller's frame
 * hook is called once per frame, and between frames Player does what a person would do: choose the
 * set-up, launch, decline the revival. Catalogue ids are checked, and level, mode and seed put in
 * place, before the scene loads; the set-up goes through the game controller once it is ready for
 * a launch. After the launch a loop runs until the postgame, a limit or a stop from the hook, and
 * then the totals are gathered. A failure ends Play early with a kind and a message.
 */
#include "gameplay/RunFilePlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/EditorMap.h"
#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/ReplaysData.h"
#include "gameplay/RunEconomy.h"
#include "gameplay/RunKeys.h"
#include "gameplay/RunServices.h"
#include "levels/Level.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "progression/GameFlowData.h"
#include "props/CoinIngame.h"
#include "props/PropSupport.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab {
namespace {

constexpr double kFramesPerGameSecond = 60;
// Slow motion stretches a game second over more frames; past this many frames per second of the
// time limit the run is cut off anyway, so a run that never ends cannot hang the program.
constexpr double kFrameAllowancePerSecond = kFramesPerGameSecond * 20;
// Frames the scene gets to reach PREGAME_READY before the run is given up.
constexpr int kSceneStartFrames = 10;

// The in-run screen of a run without a player: notes the revival offer so that the player can
// decline it after the frame (declining inside the offer would run before the offer has stopped
// time).
class UnattendedScreen : public IngameScreen {
  public:
    // Set during a frame; the loop in Play reads and clears it once that frame is over.
    bool revivalOffered = false;
    void ShowRevival() override { revivalOffered = true; }
    void HideRevival() override {}
    void ShowMission() override {}
};

// Lists the ids for error messages. Null entries are skipped, so a pool holding nothing else also
// reads "none".
std::string IdList(const std::vector<Ref<InstantiateObject>>& pool) {
    std::string ids;
    for (const Ref<InstantiateObject>& item : pool) {
        if (!item) continue;
        ids += (ids.empty() ? "" : ", ") + std::to_string(item->id);
    }
    return ids.empty() ? "none" : ids;
}

bool InPool(const std::vector<Ref<InstantiateObject>>& pool, int32_t id) {
    for (const Ref<InstantiateObject>& item : pool)
        if (item && item->id == id) return true;
    return false;
}

class Player {
  public:
    Player(const RunFile& run, std::string_view label, const RunPlayHooks& hooks,
           RunFailure* failure)
        : run_(run), label_(label), hooks_(hooks), failure_(failure) {}

    std::optional<RunReport> Play();

  private:
    // This and hooks_ refer to the caller's objects, so a Player must not outlive them;
    // PlayRunFile uses it as a temporary within one call.
    const RunFile& run_;
    std::string label_;
    const RunPlayHooks& hooks_;
    RunFailure* failure_;
    RunReport report_;
    UnattendedScreen screen_;
    // Zero point for the launch time and the state changes in the report; runTime and letGoTime
    // count from the launch instead.
    double sceneStart_ = 0;
    // Number of the next picture; times screenshotEvery it is also the moment after the launch
    // when that picture is due.
    int nextPicture_ = 0;

    // Returns nullopt so that Play can report and leave in one statement. The caller may pass no
    // failure_, and then the message is dropped.
    std::nullopt_t Fail(RunFailureKind kind, std::string message) {
        if (failure_) *failure_ = {kind, std::move(message)};
        return std::nullopt;
    }
    // A field of the run file names something this game does not have.
    bool BadField(const std::string& message) {
        // The label goes in front because the mistake is in the run file; Broken passes its
        // message on without one.
        Fail(RunFailureKind::BadRunFile, label_ + ": " + message);
        return false;
    }
    bool Broken(const std::string& message) {
        Fail(RunFailureKind::Runtime, message);
        return false;
    }
    bool CheckIds(const GameFlowData& flow);
    Level* FindLevel(const GameFlowData& flow);
    bool BuildSetup(GameController& gc);
    bool TakePicture();
    void WatchVehicle(const GameController& gc, double since);
};

// Needs only the catalogue, so a wrong id is found before a scene is loaded. Negative vehicle, kit
// and prop ids mean none and are not looked up; the doll has no such exception.
bool Player::CheckIds(const GameFlowData& flow) {
    if (!InPool(flow.DollPoolPrefab(), run_.doll))
        return BadField("\"doll\" " + std::to_string(run_.doll) +
                        " is not in the catalogue (doll ids: " + IdList(flow.DollPoolPrefab()) +
                        ")");
    if (run_.vehicle >= 0 && !InPool(flow.VehiclePoolPrefab(), run_.vehicle))
        return BadField("\"vehicle\" " + std::to_string(run_.vehicle) +
                        " is not in the catalogue (vehicle ids: " +
                        IdList(flow.VehiclePoolPrefab()) + ", or -1 for none)");
    if (run_.kit >= 0 && !InPool(flow.KitPoolPrefab(), run_.kit))
        return BadField("\"kit\" " + std::to_string(run_.kit) +
                        " is not in the catalogue (kit ids: " + IdList(flow.KitPoolPrefab()) +
                        ", or -1 for none)");
    for (size_t i = 0; i < run_.props.size(); ++i)
        if (run_.props[i] >= 0 && !InPool(flow.PropPoolPrefab(), run_.props[i]))
            return BadField("\"props\"[" + std::to_string(i) + "] " +
                            std::to_string(run_.props[i]) + " is not in the catalogue (prop ids: " +
                            IdList(flow.PropPoolPrefab()) + ", or -1 for an empty slot)");
    return true;
}

// A built-in level by id, by name, or by its name written in any case with "_" for spaces
// ("green_ramps" for "Green Ramps").
Level* Player::FindLevel(const GameFlowData& flow) {
    // Keeps only letters and digits, in lower case, so "Green Ramps" and "green_ramps" both become
    // "greenramps". The first entry of the list that matches is taken.
    auto plain = [](std::string_view text) {
        std::string out;
        for (char c : text)
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Collected while searching, so that a failed search can name the levels there are.
    std::string known;
    for (const Ref<CatalogueLevel>& entry : flow.levelList) {
        auto* level = entry ? entry->GetComponent<Level>() : nullptr;
        if (!level) continue;
        if (run_.levelId
                ? level->levelID == *run_.levelId
                : level->levelName == run_.level || plain(level->levelName) == plain(run_.level))
            return level;
        known += (known.empty() ? "" : ", ") + std::to_string(level->levelID) + " \"" +
                 level->levelName + "\"";
    }
    BadField("\"level\" " + (run_.levelId ? run_.level : "\"" + run_.level + "\"") +
             " is not a level of the catalogue (levels: " + known + ", or \"testground\")");
    return nullptr;
}

// The set-up through the controller, the way the selection panels change it.
bool Player::BuildSetup(GameController& gc) {
    // Only parts that differ from the controller's last ids are built again; the doll is also
    // built when the controller holds none yet.
    if (run_.doll != gc.lastDollID || !gc.currentDoll) gc.createDoll(run_.doll);
    if (run_.vehicle != gc.lastVehicleID) gc.createVehicle(run_.vehicle);
    if (run_.kit != gc.lastKitID) gc.createKit(run_.kit);
    // Whether building worked is judged by what the controller holds now.
    if (!gc.currentDoll)
        return Broken("doll " + std::to_string(run_.doll) + " could not be built (see above)");
    if (run_.vehicle >= 0 && !gc.currentVehicle)
        return Broken("vehicle " + std::to_string(run_.vehicle) +
                      " could not be built (see above)");

    // The vehicle decides the pose set, so this can be checked only after the vehicle has been
    // built.
    const std::string prefix = gc.currentVehicle ? gc.currentVehicle->prefix : "NoVehicle";
    if (run_.posePrefix && *run_.posePrefix != prefix)
        return BadField("\"pose\".\"prefix\" must be \"" + prefix +
                        "\", the poses of this set-up (the vehicle chooses them)");
    // The pose is reached by stepping: index 3 means three calls, counted from pose 0. If the doll
    // does not end on that index, the index is refused.
    for (int32_t i = 0; i < run_.poseIndex; ++i) gc.nextPose();
    if (gc.currentDoll->currentPose != run_.poseIndex)
        return BadField("\"pose\".\"index\" " + std::to_string(run_.poseIndex) +
                        " is past the last pose of \"" + prefix + "\"");

    Level* level = gc.currentLevel.get();
    const size_t slots = level ? level->placers.size() : 0;
    // Also guards the loop below: without a level slots is 0, so only an empty list gets past and
    // level is not dereferenced. A list shorter than the slots is fine, and the remaining slots
    // are left as they are.
    if (run_.props.size() > slots)
        return BadField("\"props\" lists " + std::to_string(run_.props.size()) +
                        " props, but the level \"" + run_.level + "\" has " +
                        std::to_string(slots) + " prop slots");
    for (size_t i = 0; i < run_.props.size(); ++i) {
        PropPlacer* slot = level->placers[i].get();
        if (run_.props[i] < 0) {
            if (slot) slot->PlaceProp(nullptr);  // "none" has no catalogue entry to ask for
        } else {
            gc.placeProp(run_.props[i], slot);
        }
    }
    return true;
}

// The ride as it goes: its top speed and the moment the doll let go of it.
void Player::WatchVehicle(const GameController& gc, double since) {
    // Called after each frame of the run, so speeds are sampled once per frame and a peak between
    // two frames is not seen.
    const Vehicle* vehicle = gc.currentVehicle.get();
    const Doll* doll = gc.currentDoll.get();
    if (!vehicle) return;
    // Created on the first call that finds a vehicle; a run without one leaves report_.vehicle
    // empty.
    RunVehicleTotals& totals = report_.vehicle ? *report_.vehicle : report_.vehicle.emplace();
    if (const VehiclePart* first = vehicle->PartToPush(); first && first->rigidbody)
        totals.topSpeed = std::max(totals.topSpeed,
                                   static_cast<double>(first->rigidbody->velocity().magnitude()));
    // Recorded once: a doll that takes hold again and lets go later does not move the time.
    if (doll && !totals.letGoTime && !doll->holdVehicle()) totals.letGoTime = since;
}

bool Player::TakePicture() {
    // The number advances only after a picture was saved. The hook must be set, which Play checks
    // before calling this.
    if (hooks_.screenshot(nextPicture_)) {
        ++nextPicture_;
        return true;
    }
    return Broken("cannot save picture " + std::to_string(nextPicture_));
}

std::optional<RunReport> Player::Play() {
    report_.level = run_.level;
    report_.mode = run_.mode;
    report_.seed = run_.seed;
    report_.power = run_.power;

    // OnlineLevel counts as an editor mode here, not only Editor.
    const bool editorMode = run_.mode != PlayMode::Normal;
    CreateRunServices(editorMode);
    GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return Fail(RunFailureKind::Runtime, "the catalogue could not be started");
    if (!CheckIds(*flow)) return std::nullopt;
    // A run is a start of the game too: on a version's first one the demo levels reach the level
    // folder, as the start-up scene does it (the editor data, when made above, did it already).
    if (!EditorModeData::Instance()) EditorModeData::CopyDemoLevelsOnFirstStart();

    // The branches below set exactly one of these two: a level file gives a document, the test
    // ground and the built-in levels give a template.
    Level* levelTemplate = nullptr;
    std::shared_ptr<EditorMap> document;
    // Tested first because run_.level holds the file's path in this case and would match no level
    // name.
    if (run_.levelFile) {
        std::string error;
        auto map = LevelEditorManager::LoadLevel(*run_.levelFile, &error);
        if (!map) return Fail(RunFailureKind::Runtime, "cannot read the level file: " + error);
        document = std::make_shared<EditorMap>(std::move(*map));
    } else if (run_.level == RunFile::kTestGround) {
        // The developer level waits, dormant, in a shelf that outlives the scene change.
        GameObject* shelf = GameObject::Create("RunLevelTemplates");
        shelf->SetActive(false);
        DontDestroyOnLoad(shelf);
        std::string error;
        levelTemplate = MakeLevel(run_.level, &shelf->transform(), &error);
        if (!levelTemplate) return Fail(RunFailureKind::Runtime, error);
    } else {
        levelTemplate = FindLevel(*flow);
        if (!levelTemplate) return std::nullopt;
    }
    // With a level file there is no template, and levelPrefab stays as it was.
    if (levelTemplate) flow->levelPrefab = levelTemplate;
    flow->currentPlayMode = run_.mode;
    if (editorMode) {
        // A level file plays its document; a built-in level named in an editor mode stands in
        // for a document with the same ground.
        EditorModeData* editor = EditorModeData::Instance();
        if (!editor) return Fail(RunFailureKind::Runtime, "the editor data could not be started");
        // levelTemplate cannot be null here, since the only branch that leaves it null has made a
        // document.
        if (!document) document = std::make_shared<EditorMap>(levelTemplate->levelName);
        (run_.mode == PlayMode::Editor ? editor->currentEditorMap
                                       : editor->currentOnlineEditorLevel) = document;
    }

    // Seeded before the scene loads, so random draws made while the scene starts follow the seed
    // as well.
    Random::InitState(run_.seed);
    // Kept in a named local so that the registration lasts for the rest of Play.
    const auto screen = RunServices::ingameScreen.Register(&screen_);
    RegisterGameplayScene();
    if (!SceneManager::LoadScene(std::string(kGameplaySceneName)))
        return Fail(RunFailureKind::Runtime, "the run scene could not be loaded");
    if (!hooks_.frame()) return Fail(RunFailureKind::Runtime, "stopped before the run began");

    GameController* gc = GameController::Instance();
    if (!gc) return Fail(RunFailureKind::Runtime, "the run scene has no game controller");
    // Taken after the first frame, so the reported times do not include loading the scene.
    sceneStart_ = Time::timeAsDouble();
    // The time is copied into the function and comes back the same on every call, so the
    // controller's clock stands still for the whole run.
    if (run_.localTime) gc->localNow = [time = *run_.localTime] { return time; };
    // For a built-in level in an editor mode the document carries only a name, so the builder
    // ignores the map it is given and copies the template. With a level file the controller keeps
    // the builder it has.
    if (editorMode && levelTemplate)
        gc->levelBuilder = [source = Ref<Level>(levelTemplate)](const EditorMap&,
                                                                Transform* parent) {
            GameObject* made = source ? Instantiate(source->gameObject(), parent) : nullptr;
            Level* level = made ? made->GetComponent<Level>() : nullptr;
            if (!level) Log::Error("run file: the level could not be copied");
            return level;
        };
    // State changes from before this point are not in the report.
    ScopedSubscription<GAMESTATE> states(gc->OnStateChange, [this](GAMESTATE state) {
        report_.states.push_back({state, Time::timeAsDouble() - sceneStart_});
    });

    for (int i = 0; i < kSceneStartFrames && gc->State() != GAMESTATE::PREGAME_READY; ++i)
        if (!hooks_.frame()) return Fail(RunFailureKind::Runtime, "stopped before the launch");
    if (gc->State() != GAMESTATE::PREGAME_READY)
        return Fail(RunFailureKind::Runtime, "the run scene did not get ready for a launch");
    // A level builder that returns null would show up here, before the set-up touches the level's
    // slots.
    if (!gc->currentLevel)
        return Fail(RunFailureKind::Runtime, "the run scene has no level (see above)");
    if (!BuildSetup(*gc)) return std::nullopt;
    // The power bar stands where the run launches, as a player would have charged it, so the
    // pictures show the power that was launched.
    if (auto* keys = gc->gameObject()->GetComponent<RunKeys>()) keys->power = run_.power;
    // The set-up stands for these frames before the launch. Level and props are read after them,
    // so the report shows what is in place when the run starts.
    for (int i = 0; i < kSetupFrames; ++i)
        if (!hooks_.frame()) return Fail(RunFailureKind::Runtime, "stopped before the launch");

    report_.levelName = gc->currentLevel->levelName;
    report_.levelId = gc->currentLevel->levelID;
    // An empty slot adds an empty string, so an entry's index is still its slot number.
    for (const Ref<PropPlacer>& slot : gc->currentLevel->placers)
        report_.props.push_back(slot && slot->currentProp ? slot->currentProp->itemName : "");
    // These lists are emptied and the books read directly before the launch, so nothing from the
    // set-up is counted as part of the run.
    PropActivity::Clear();
    CoinIngame::ClearPicked();
    const RunEconomySnapshot booksBefore = RunEconomySnapshot::Take();
    const double launch = Time::timeAsDouble();
    report_.launchTime = launch - sceneStart_;
    gc->startSimulate(run_.power);
    // No frame passes between the launch and this check, so startSimulate has to change the state
    // itself.
    if (gc->State() != GAMESTATE::SIMULATING)
        return Fail(RunFailureKind::Runtime, "the launch did not start the run");

    // The interval must be above 0: with 0 the picture loop below would find the next picture due
    // for ever.
    const bool pictures = static_cast<bool>(hooks_.screenshot) && hooks_.screenshotEvery > 0;
    // Picture 0 shows the launch itself, before any frame of the run.
    if (pictures && !TakePicture()) return std::nullopt;
    // The default limit of 100 allows 100 * 60 * 20 = 120000 frames.
    const uint64_t frameCap =
        static_cast<uint64_t>(std::ceil(run_.timeLimit * kFrameAllowancePerSecond));
    // Stands unless the loop finds another reason to end; reaching the frame cap is reported as
    // the time limit too.
    report_.outcome = RunOutcome::TimeLimit;
    double since = 0;
    for (;;) {
        // Checked before the limits, so a run that finishes on the very frame that uses up its
        // time still counts as finished.
        if (gc->State() == GAMESTATE::POSTGAME) {
            report_.outcome = RunOutcome::Postgame;
            break;
        }
        if (since >= run_.timeLimit || report_.frames >= frameCap) break;
        if (!hooks_.frame()) {
            report_.outcome = RunOutcome::Stopped;
            break;
        }
        ++report_.frames;
        // Cleared each time, so a further offer in the same run is declined as well.
        if (screen_.revivalOffered) {
            screen_.revivalOffered = false;
            report_.revivalDeclined = true;
            gc->noThanksRevival();
        }
        since = Time::timeAsDouble() - launch;
        WatchVehicle(*gc, since);
        // A loop, because one frame can pass several due times: with a picture every 0.5, a step
        // from 0.4 to 1.1 takes pictures 1 and 2. The small margin keeps rounding from pushing a
        // picture that is just due into the next frame.
        while (pictures && nextPicture_ * hooks_.screenshotEvery <= since + 1e-9)
            if (!TakePicture()) return std::nullopt;
    }
    // One more picture shows how the run ended, whatever the interval; a run stopped by the hook
    // gets none.
    if (pictures && report_.outcome != RunOutcome::Stopped && !TakePicture()) return std::nullopt;

    report_.runTime = since;
    for (const PropDeed& deed : PropActivity::Deeds())
        report_.propsActed.push_back({deed.prop, deed.deed});
    for (const CoinIngame::Pickup& coin : CoinIngame::Picked())
        report_.coinsPicked.push_back({coin.coin, coin.paid});
    // Comes before the results hook, which is handed report_.totalScore.
    TakeRunTotals(*gc, report_);
    if (report_.outcome == RunOutcome::Postgame && hooks_.results)
        report_.results = hooks_.results(report_.totalScore);
    // The second snapshot is taken after the results hook, so what the hook changes in the books
    // belongs to the run.
    report_.economy = booksBefore.Compare(RunEconomySnapshot::Take());
    const ReplaysData* records = ReplaysData::Instance();
    // The holder keeps a record across scenes, so after a run that did not reach the postgame it
    // could still hold an earlier one.
    if (report_.outcome == RunOutcome::Postgame && records)
        report_.dismount = records->DismountData;
    return report_;
}

}  // namespace

std::optional<RunReport> PlayRunFile(const RunFile& run, std::string_view label,
                                     const RunPlayHooks& hooks, RunFailure* failure) {
    // The frame hook is the one that must be set; Play tests the screenshot and results hooks
    // before using them.
    if (!hooks.frame) {
        if (failure) *failure = {RunFailureKind::Runtime, "no frames to play the run with"};
        return std::nullopt;
    }
    return Player(run, label, hooks, failure).Play();
}

}  // namespace crashlab
