/*
 * Runs one gameplay scene from building the level to the results. Start builds the level and calls
 * startNewGame, which resets it and builds doll, vehicle and kit; the create methods keep ids,
 * names and pose in the last* fields, so a reset can build the same set-up again. startSimulate
 * releases it, and then the end countdown and the revival offer lead to endGame, which freezes the
 * doll and passes the results on. _currentState gates these steps and changes through SetState
 * alone. The clock, the in-run screen and the other services may be absent, so their uses check
 * for that.
 */
#include <algorithm>
#include <cstdint>

#include "gameplay/GameController.h"

#include <cstdio>

#include "editor/EditorModeData.h"
#include "gameplay/ReplaysData.h"
#include "gameplay/RunServices.h"
#include "levels/GameTimeService.h"
#include "levels/GroundDetector.h"
#include "levels/Level.h"
#include "levels/ParticleService.h"
#include "levels/PropsViewCamera.h"
#include "levels/RandomHexagon.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "progression/StatsManager.h"
#include "props/Explosive.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {

namespace {

// The limit itself is on the slow side: a score of 2000 gives AddUnlockItem the factor 0.1, a
// score of 2001 the factor 1.0.
constexpr int64_t kUnlockScoreStep = 2000;  // runs above this advance unlocks ten times faster
constexpr int32_t kUnbreakable = 1000000;   // editor and downloaded levels keep the doll whole

// A missing player record counts as sound off.
bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

void NormalTime() {
    if (GameTimeService* time = GameTimeService::instance()) time->normalTime();
}

void StopTime() {
    if (GameTimeService* time = GameTimeService::instance()) time->StopTime();
}

// Gives null both for a missing item and for an item whose object has no T, so callers need a
// single check.
template <class T>
T* ItemOf(InstantiateObject* item) {
    return item ? item->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- state ------------------------------------------------------------------------------------

void GameController::SetState(GAMESTATE state) {
    // The new state is stored before the event goes out, so a listener that calls State() already
    // reads the new value.
    if (state == _currentState) return;
    _currentState = state;
    OnStateChange(state);
}

bool GameController::RunInPlay() const {
    return _currentState == GAMESTATE::SIMULATING ||
           (_currentState == GAMESTATE::PAUSE && prevPause == GAMESTATE::SIMULATING);
}

// ---- creation and start of play ---------------------------------------------------------------

// The frame rate is held at 60 by the program's frame pacer, for every scene alike.
void GameController::SingletonAwake() {
    // Either of these may still be null here; Start asks again. The last* values match the set-up
    // that Start builds: doll 0, no vehicle, no kit.
    gFData = GameFlowData::Instance();
    editorModeData = EditorModeData::Instance();
    lastSelectedPose = 0;
    lastDollID = 0;
    lastVehicleID = -1;
    lastKitID = -1;
    lastDollName = kDefaultDollName;
    lastVehicleName.clear();
    lastKitName.clear();
    runLink_ = RunLink::current.Register(this);
    placerHost_ = PropPlacerHostSlot().Register(this);
}

void GameController::HideEjectButton() {
    if (GameObject* button = ejectButton.get()) button->SetActive(false);
}

void GameController::Start() {
    // A controller that is not the current instance neither subscribes nor builds. OnDestroy tells
    // the two cases apart by subscribed_.
    if (Instance() != this) return;
    // Subscribed ahead of the early returns below, so points also reach the level's total in
    // scenes that build their set-up themselves. The lambda holds a bare pointer to this
    // controller, which is why OnDestroy unsubscribes it.
    scoreSubscription_ = score.OnScoreChange.Subscribe(
        [this](int64_t amount, int64_t total) { AddTotalLevelScore(amount, total); });
    subscribed_ = true;
    if (explodeAudio) explodeAudio_ = ExplodeAudioSlot().Register(explodeAudio.get());
    if (!buildOnStart) return;
    if (!gFData) gFData = GameFlowData::Instance();
    if (!editorModeData) editorModeData = EditorModeData::Instance();
    if (!gFData) {
        Log::Warning("GameController: no catalogue; the run scene was started on its own");
        return;
    }
    const bool normal = gFData->currentPlayMode == PlayMode::Normal;
    if (boundLevelNormal) boundLevelNormal->SetActive(normal);
    if (boundLevelEditor) boundLevelEditor->SetActive(!normal);
    if (normal) {
        // Left set, this flag would make resetSimulate drop the player's choices and go back to
        // doll 0.
        gFData->isFreeTrialItem = false;
        spawnLevel();
    } else {
        spawnLevelEditor();
    }
    // The level has to be built before this call, because startNewGame reads its spawn points and
    // bounds. An id of -1 means no vehicle and no kit.
    startNewGame(0, -1, -1);
    gFData->ResetFreeTrialList();
}

void GameController::OnDestroy() {
    runLink_.Reset();
    placerHost_.Reset();
    ++revivalRun_;  // a revival still on its way belongs to a scene that is gone
    if (subscribed_) score.OnScoreChange.Unsubscribe(scoreSubscription_);
    subscribed_ = false;
}

void GameController::spawnLevel() {
    CatalogueLevel* prefab = gFData ? gFData->levelPrefab.get() : nullptr;
    if (!prefab) {
        Log::Error("GameController: no level selected");
        return;
    }
    GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
    // The run works on a Level component of the copy. A copy without one is destroyed again and
    // currentLevel stays unchanged, so no unusable level is left in the scene.
    Level* level = go->GetComponent<Level>();
    if (!level) {
        Log::Error("GameController: the selected level \"" + prefab->levelName +
                   "\" has no level component");
        Destroy(go);
        return;
    }
    currentLevel = level;
    level->exportPropPlacers(iCamera.get());
    level->exportPropViewCam(iCamera.get());
    go->transform().SetParent(&transform());
    go->name = level->levelName;
    level->LoadSavedProp();
    if (propsButton) propsButton->SetActive(level->hasPlacers());
}

// Levels from the editor and the online catalogue are built from their documents
// (EditorMap::Load); a `levelBuilder` set on the controller builds them instead.
void GameController::spawnLevelEditor() {
    const bool online = gFData && gFData->currentPlayMode == PlayMode::OnlineLevel;
    // Held as a shared pointer during the build, so the document stays alive even if the editor
    // data lets go of it meanwhile. Without a document no level is built and the error below is
    // logged.
    const std::shared_ptr<EditorMap> map =
        editorModeData
            ? (online ? editorModeData->currentOnlineEditorLevel : editorModeData->currentEditorMap)
            : nullptr;
    Level* level = nullptr;
    if (map) level = levelBuilder ? levelBuilder(*map, &transform()) : map->Load();
    if (level) {
        level->transform().SetParent(&transform());
        // Levels built from a document all get the id -1, so the id cannot tell one of them from
        // another.
        level->levelID = -1;
        currentLevel = level;
    }
    if (!currentLevel) Log::Error("GameController: the level document could not be built");
    if (propsButton) propsButton->SetActive(false);
}

// ---- set-up -----------------------------------------------------------------------------------

void GameController::startNewGame(int32_t dollID, int32_t vehicleID, int32_t kitID) {
    // With the number raised, a coroRevival started for the earlier set-up fails its stillOn test
    // at its next step and leaves the new doll alone.
    ++revivalRun_;
    isShowRevival = false;
    // A pause or a revival offer may have left the clock stopped; the new set-up needs it running.
    NormalTime();
    if (ParticleService* particles = ParticleService::instance()) particles->ResetParticles();
    if (currentLevel) currentLevel->ResetLevel();
    // The order matters. createDoll builds the earlier kit again for the new doll, createVehicle
    // then moves the doll to its final spawn point and loads the pose for that vehicle, and
    // createKit puts the requested kit in place. The ids are passed by value, so the last* fields
    // may change on the way without changing what is built.
    createDoll(dollID);
    createVehicle(vehicleID);
    createKit(kitID);
    score.reset();
    const Vector2 boundX = currentLevel ? currentLevel->xBound : Vector2{};
    const Vector2 boundY = currentLevel ? currentLevel->yBound : Vector2{};
    for (const Ref<RandomHexagon>& group : {hexaLevel1, hexaLevel2, hexaLevel3})
        if (group) group->Reposition(boundX, boundY);
    showUIs(true);
    // The mission is shown only while it can still be earned: its amount is above zero and it was
    // not already done at the start.
    if (currentLevel && currentLevel->specialUnlock && currentLevel->specialUnlock->amount > 0 &&
        !currentLevel->specialUnlock->doneFromStart && RunServices::ingameScreen)
        RunServices::ingameScreen->ShowMission();
    SetState(GAMESTATE::PREGAME_READY);
    if (gFData && gFData->currentPlayMode == PlayMode::Normal && RunServices::analytics) {
        char name[32];
        // Level order 7 gives "level_load_007". Even the longest 32-bit number, eleven characters
        // with its sign, fits the buffer.
        std::snprintf(name, sizeof name, "level_load_%03d",
                      currentLevel ? currentLevel->levelOrder : 0);
        RunServices::analytics->LogEvent(name);
    }
    // Counts set-ups, resets included, and not launches. The sum stops at the largest value
    // instead of wrapping round.
    GameFlowData::PlayCount(SatAdd(GameFlowData::PlayCount(), 1));
}

// Falls back in steps: the spawn marker for the case, else the level's own position, else the
// origin when there is no level.
Vector3 GameController::SpawnPoint(bool withVehicle) const {
    if (!currentLevel) return {};
    const Ref<Transform>& spawn =
        withVehicle ? currentLevel->vehicleSpawn : currentLevel->noVehicleSpawn;
    return spawn ? spawn->position() : currentLevel->transform().position();
}

void GameController::createDoll(int32_t id) {
    std::string prefix;
    // Pose and prefix are read before the old doll is destroyed, so the new doll can take over its
    // stance. Without an old doll the prefix stays empty.
    if (currentDoll) {
        lastSelectedPose = currentDoll->currentPose;
        prefix = currentDoll->savedPrefix;
        Destroy(currentDoll->gameObject());
    }
    currentDoll = nullptr;
    Doll* prefab = gFData ? ItemOf<Doll>(gFData->GetDollPrefab(id)) : nullptr;
    // On failure currentDoll stays null, so startSimulate refuses to launch. lastDollID keeps the
    // earlier id, and a later reset tries that one.
    if (!prefab) {
        Log::Error("GameController: no doll with id " + std::to_string(id));
        return;
    }
    GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
    Doll* doll = go->GetComponent<Doll>();
    currentDoll = doll;
    // gFData needs no null check here, since a prefab can only have come from it.
    if (gFData->currentPlayMode != PlayMode::Normal) {
        doll->partBreakForce = kUnbreakable;
        doll->partJointBreakForce = kUnbreakable;
    }
    go->name = "Doll";
    createGDLinks(&go->transform());
    // When startNewGame calls this, currentVehicle is still the one of the earlier set-up;
    // createVehicle sets the final place afterwards.
    go->transform().SetPosition(SpawnPoint(static_cast<bool>(currentVehicle)));
    if (doll->pushStart) doll->pushStart->SetActive(!currentVehicle);
    doll->loadPose(prefix, lastSelectedPose, false);
    // The earlier kit was attached to the doll just destroyed, so the same kit is built anew and
    // attached to this one.
    createKit(lastKitID);
    go->transform().SetParent(&transform());
    lastDollID = id;
    lastDollName = doll->itemName;
}

void GameController::createVehicle(int32_t id) {
    // The pose the player chose stays with the same vehicle; a different one starts its row at 0.
    if (currentDoll) lastSelectedPose = currentDoll->currentPose;
    if (currentVehicle) {
        if (id != lastVehicleID) lastSelectedPose = 0;
        Destroy(currentVehicle->gameObject());
    }
    currentVehicle = nullptr;
    lastVehicleID = id;
    Vehicle* prefab = nullptr;
    // A negative id asks for no vehicle and is not an error. An unknown id is logged and then
    // takes the same path as no vehicle.
    if (id >= 0) {
        prefab = gFData ? ItemOf<Vehicle>(gFData->GetVehiclePrefab(id)) : nullptr;
        if (!prefab) {
            Log::Error("GameController: no vehicle with id " + std::to_string(id));
            lastVehicleID = -1;  // the run goes on without one, and says so everywhere
        }
    }
    if (!prefab) {
        if (currentDoll) {
            currentDoll->transform().SetPosition(SpawnPoint(false));
            if (currentDoll->pushStart) currentDoll->pushStart->SetActive(true);
        }
        lastVehicleName.clear();
    } else {
        GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
        Vehicle* vehicle = go->GetComponent<Vehicle>();
        currentVehicle = vehicle;
        createGDLinks(&go->transform());
        const Vector3 spawn = SpawnPoint(true);
        go->transform().SetPosition(spawn);
        if (currentDoll) {
            // Doll and vehicle go to the same point. The doll's pushStart is active only when it
            // starts without a vehicle.
            currentDoll->transform().SetPosition(spawn);
            if (currentDoll->pushStart) currentDoll->pushStart->SetActive(false);
        }
        go->name = "Vehicle";
        go->transform().SetParent(&transform());
        lastVehicleName = vehicle->itemName;
    }
    // Needed with and without a vehicle, because poses are looked up by the vehicle's prefix; a
    // doll on its own uses "NoVehicle".
    if (currentDoll)
        currentDoll->loadPose(currentVehicle ? currentVehicle->prefix : std::string("NoVehicle"),
                              lastSelectedPose, true);
}

void GameController::createKit(int32_t id) {
    if (currentKit) Destroy(currentKit->gameObject());
    currentKit = nullptr;
    lastKitID = id;
    // Stays empty unless a kit is really built below; SetDismountData puts this name in the run
    // record.
    lastKitName.clear();
    if (id < 0) return;
    Kit* prefab = gFData ? ItemOf<Kit>(gFData->GetKitPrefab(id)) : nullptr;
    if (!prefab) {
        Log::Error("GameController: no kit with id " + std::to_string(id));
        return;
    }
    GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
    Kit* kit = go->GetComponent<Kit>();
    currentKit = kit;
    kit->Attach(currentDoll.get());
    lastKitName = kit->itemName;
}

void GameController::placeProp(int32_t id, PropPlacer* propPlacer) {
    if (!propPlacer) return;
    InstantiateObject* prefab = gFData ? gFData->GetPropPrefab(id) : nullptr;
    InstantiateObject* prop = nullptr;
    if (prefab) {
        GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
        prop = go->GetComponent<InstantiateObject>();
    }
    // The slot is told even when no prop could be built, and then gets null. Naming and parenting
    // need a real prop and are skipped in that case.
    propPlacer->PlaceProp(prop);
    if (!prop) return;
    // The slot's index keeps names apart when the same prop stands in several slots: a prop named
    // "Crate" in the third slot becomes "Crate2". Without a level the index is 0, and a placer the
    // level does not list gets the number of placers.
    size_t slot = 0;
    if (currentLevel)
        while (slot < currentLevel->placers.size() &&
               currentLevel->placers[slot].get() != propPlacer)
            ++slot;
    prop->gameObject()->name = prop->itemName + std::to_string(slot);
    prop->transform().SetParent(&transform());
}

void GameController::createGDLinks(Transform* root) {
    GroundDetector::LinkTree(root);
}

// ---- launch -----------------------------------------------------------------------------------

void GameController::selectProps() {
    if (PropsViewCamera* camera = iCamera.get()) {
        camera->propsView = true;
        camera->isMapView = true;
    }
    if (currentLevel) currentLevel->showPropPlacers();
    SetState(GAMESTATE::PREGAME_PROPS);
}

// The way back from selectProps. startSimulate accepts PREGAME_READY only, so a launch from the
// prop view does nothing until this has run.
void GameController::readySimulate() {
    if (currentLevel) currentLevel->SavePropPlacerData();
    if (PropsViewCamera* camera = iCamera.get()) camera->propsView = false;
    if (currentLevel) currentLevel->hidePropPlacers();
    SetState(GAMESTATE::PREGAME_READY);
}

void GameController::selectDolls() {
    if (RunServices::ingameShop) RunServices::ingameShop->ShowList(SHOP_TYPE::DOLL);
}

void GameController::selectVehicles() {
    if (RunServices::ingameShop) RunServices::ingameShop->ShowList(SHOP_TYPE::VEHICLE);
}

void GameController::selectKits() {
    if (RunServices::ingameShop) RunServices::ingameShop->ShowList(SHOP_TYPE::KIT);
}

void GameController::ClearProps() {
    if (currentLevel) currentLevel->clearProps();
}

// Only a set-up waiting for its launch is launched: a second press of the bar, or one after the
// run ended, would push a doll already in flight or thaw a frozen one.
void GameController::startSimulate(float amount) {
    if (_currentState != GAMESTATE::PREGAME_READY || !currentDoll) return;
    currentDoll->StartSimulate(amount, currentVehicle.get());
    if (currentLevel) currentLevel->StartSimulateStaticObject();
    if (currentKit) currentKit->StartSimulate(currentDoll.get());
    // Each button appears only when there is something for it to act on: a kit to use, a vehicle
    // to leave.
    if (useKitButton) useKitButton->SetActive(static_cast<bool>(currentKit));
    if (ejectButton) ejectButton->SetActive(static_cast<bool>(currentVehicle));
    SetState(GAMESTATE::SIMULATING);
    if (gFData) {
        gFData->ResetFreeTrialList();
        gFData->isFreeTrialLevel = false;  // the trial of a level is one launch
    }
}

void GameController::UseKit() {
    if (!currentKit) return;
    // useKit returns the uses left, and the button goes when none remain.
    const int32_t left = currentKit->useKit();
    if (useKitButton) useKitButton->SetActive(left > 0);
}

void GameController::Eject() {
    if (currentDoll) currentDoll->eject();
}

void GameController::nextPose() {
    if (currentDoll) currentDoll->nextPose();
}

void GameController::prevPose() {
    if (currentDoll) currentDoll->prevPose();
}

void GameController::resetSimulate() {
    stopCountEndgame();
    stopCountRevival();
    // A trial item lasts for one set-up, so the reset goes back to the default one. The doll is
    // dropped first, which leaves createDoll no trial doll to take pose and prefix from.
    if (gFData && gFData->isFreeTrialItem) {
        if (currentDoll) Destroy(currentDoll->gameObject());
        currentDoll = nullptr;
        startNewGame(0, -1, -1);
    } else {
        startNewGame(lastDollID, lastVehicleID, lastKitID);
    }
}

void GameController::trialUnlockItem(const UnlockableByPlayShopItem& item) {
    stopCountEndgame();
    stopCountRevival();  // a trial set-up starts clean, as a reset does
    // Swaps one item and keeps the other two as they were. For an item of another type only the
    // countdowns are stopped.
    if (item.type == UnlockableByPlayShopItemType::VEHICLE)
        startNewGame(lastDollID, item.id, lastKitID);
    else if (item.type == UnlockableByPlayShopItemType::DOLL)
        startNewGame(item.id, lastVehicleID, lastKitID);
}

// ---- end-of-run countdown and revival ---------------------------------------------------------

void GameController::ShowCount(const std::string& text, bool pop) {
    if (!lbCount) return;
    lbCount->gameObject()->SetActive(true);
    lbCount->SetText(text);
    if (!pop) return;
    // Rewound before playing, so each digit pops from the beginning and not from where the last
    // one ended.
    for (UITweener* tween : lbCount->gameObject()->GetComponents<UITweener>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void GameController::HideCount() {
    if (lbCount) lbCount->gameObject()->SetActive(false);
}

// Real seconds that pass only while the game is not paused: a countdown stands still behind the
// pause menu instead of ending the run under it.
Routine GameController::WaitRealUnpaused(float seconds) {
    // A little slack, so that a whole number of frames that sums to `seconds` is enough.
    float left = seconds - 1e-4f;
    // Unscaled time is used because the revival offer stops the game clock while its own countdown
    // must go on. A wait of 0.5 at 60 frames a second ends after 30 frames; without the slack, a
    // rounding remainder could cost one more.
    while (left > 0) {
        co_await NextFrame();
        if (_currentState != GAMESTATE::PAUSE) left -= Time::unscaledDeltaTime();
    }
}

void GameController::startCountEndGame() {
    // Further calls do not start the count from 3 again. The flag also stays true after the digits
    // have run out, until stopCountEndgame clears it.
    if (counting) return;
    counting = true;
    ShowCount("", false);
    if (counter) StopCoroutine(counter);
    counter = StartCoroutine(coroCount());
}

void GameController::stopCountEndgame() {
    counting = false;
    if (counter) StopCoroutine(counter);
    counter = {};
    HideCount();
}

// Takes 3.5 seconds in all: half a second with an empty label, then one second for each digit.
Routine GameController::coroCount() {
    ShowCount("", false);
    co_await WaitRealUnpaused(0.5f);
    for (const char* digit : {"3", "2", "1"}) {
        ShowCount(digit, true);
        co_await WaitRealUnpaused(1);
    }
    HideCount();
    // Cleared before going on, because endGame calls stopCountEndgame, which would otherwise stop
    // this routine from inside itself.
    counter = {};
    // The first countdown of a set-up to run out leads to the offer, a later one ends the run.
    // startNewGame clears the flag.
    if (isShowRevival)
        endGame();
    else
        showRevival();
}

void GameController::showRevival() {
    if (isShowRevival) return;
    isShowRevival = true;
    // This also hides the panel and sets the clock running, so it has to come before ShowRevival
    // and StopTime. The other way round, the offer would vanish at once and the run would go on.
    stopCountRevival();
    countRevival = StartCoroutine(coroCountRevival());
    if (RunServices::ingameScreen) RunServices::ingameScreen->ShowRevival();
    StopTime();
}

void GameController::stopCountRevival() {
    if (countRevival) StopCoroutine(countRevival);
    countRevival = {};
    // Runs even when no offer was up, so callers can count on a hidden label and panel and,
    // outside a pause, on a running clock.
    hideRevival();
}

void GameController::hideRevival() {
    HideCount();
    if (RunServices::ingameScreen) RunServices::ingameScreen->HideRevival();
    NormalTimeUnlessPaused();
}

void GameController::NormalTimeUnlessPaused() {
    // Without this check, taking back an offer during a pause would set the game moving behind the
    // pause menu.
    if (_currentState != GAMESTATE::PAUSE) NormalTime();
}

// The offer counts down on its own panel when the in-run screen shows it there, so it never
// looks like the end-of-run countdown; without such a screen the label shows the digits.
Routine GameController::coroCountRevival() {
    auto show = [this](int left, const char* digit, bool pop) {
        // Fetched anew for every number, so no pointer to the screen is kept across the waits.
        IngameScreen* screen = RunServices::ingameScreen.get();
        if (screen && screen->ShowRevivalCount(left))
            HideCount();
        else
            ShowCount(digit, pop);
    };
    // The panel shows 4, 3, 2 and 1 for a second each and then 0, so the offer stands for four
    // seconds. On the label, 4 and 0 appear as blanks.
    show(4, "", false);
    co_await WaitRealUnpaused(1);
    for (const char* digit : {"3", "2", "1"}) {
        show(digit[0] - '0', digit, true);
        co_await WaitRealUnpaused(1);
    }
    show(0, "", false);
    // Cleared first for the same reason as in coroCount: hereafter endGame reaches
    // stopCountRevival, which must not find this running routine.
    countRevival = {};
    hideRevival();
    endGame();
}

void GameController::noThanksRevival() {
    hideRevival();
    endGame();
}

// Only a standing offer revives: a second reward callback for the same offer, or one that comes
// after the offer ran out, does nothing.
void GameController::Revival() {
    if (!countRevival || _currentState != GAMESTATE::SIMULATING) return;
    // Run number and doll are passed by value, as a snapshot that coroRevival can compare with the
    // state of play after each wait.
    StartCoroutine(coroRevival(revivalRun_, currentDoll));
}

// Each step first checks that the run it was started for still goes on: a reset or a new doll in
// between makes the rest of the sequence do nothing.
Routine GameController::coroRevival(uint64_t run, Ref<Doll> doll) {
    auto stillOn = [this, run, doll] {
        return run == revivalRun_ && doll && doll == currentDoll &&
               _currentState == GAMESTATE::SIMULATING;
    };
    // Takes the offer down, sets the clock running and clears countRevival, the handle Revival
    // tests. isShowRevival stays true, so the same set-up gets no second offer.
    stopCountRevival();
    // Counted from here, the sound comes after 0.5 seconds, the lightning after 1.0 and the push
    // after 1.2. A doll without a "Hip" child misses only the lightning.
    co_await WaitRealUnpaused(0.5f);
    if (!stillOn()) co_return;
    if (SoundOn() && lightningAudio) lightningAudio->Play();
    co_await WaitRealUnpaused(0.5f);
    if (!stillOn()) co_return;
    if (ParticleService* particles = ParticleService::instance())
        if (Transform* hip = doll->transform().Find("Hip"))
            particles->showLightningParticle(hip->position());
    co_await WaitRealUnpaused(0.2f);
    if (!stillOn()) co_return;
    doll->RandomPushUp();
    doll->ShowBoneAll();
}

// ---- end of the run ---------------------------------------------------------------------------

void GameController::endGame() {
    // A run ends once: a second call (a late button press) would count it twice.
    if (!RunInPlay()) return;
    stopCountEndgame();
    stopCountRevival();
    if (currentDoll) currentDoll->FreezeDoll();
    // The record and the unlocks are done before SetState, so listeners to POSTGAME find them up
    // to date. Achievements, missions and statistics follow only after that event.
    SetDismountData();
    showUIs(true);
    if (currentLevel && currentLevel->specialUnlock)
        currentLevel->specialUnlock->AddUnlock(score.totalScore, lastVehicleID != -1);
    AddUnlockItem();
    SetState(GAMESTATE::POSTGAME);
    // The run is over: a run ended from the pause menu must not hand a stopped clock to the
    // results and the next set-up.
    NormalTime();

    // A run without a doll or a vehicle reports zeros from here on.
    const Doll* doll = currentDoll.get();
    const int64_t breaks = doll ? static_cast<int64_t>(doll->listBreakPart.size()) : 0;
    const int64_t tears = doll ? static_cast<int64_t>(doll->listTearedPart.size()) : 0;
    const float airTime = doll ? doll->TotalAirTime : 0;
    const float flips = doll ? doll->TotalFlipCount : 0;
    const int32_t vehicleBreaks = currentVehicle ? currentVehicle->totalBreaks : 0;
    // Editor and online levels earn no achievements or mission progress; UpdateStat applies the
    // same rule to the statistics.
    if (gFData && gFData->currentPlayMode == PlayMode::Normal) {
        gFData->UpdateAchievement(0, 1);
        gFData->UpdateAchievement(1, score.totalScore);
        gFData->UpdateAchievement(2, breaks);
        gFData->UpdateAchievement(3, tears);
        // Halves go to the even number: 2.5 seconds count as 2 and 3.5 as 4. UpdateStat cuts the
        // fraction off instead, so there 3.5 counts as 3.
        gFData->UpdateAchievement(4, RoundHalfEven(static_cast<double>(airTime)));
        gFData->UpdateAchievement(5, SaturatingCast<int64_t>(flips));
        gFData->UpdateAchievement(6, vehicleBreaks);
        if (MissionProgress* missions = RunServices::missionProgress.get()) {
            using M = HalloweenMissionType;
            missions->AddMissionProgress(M::TotalScore, static_cast<float>(score.totalScore));
            missions->AddMissionProgress(M::BreakBone, static_cast<float>(breaks));
            missions->AddMissionProgress(M::DismountTime, 1);
            missions->AddMissionProgress(M::DoFlip, flips);
            missions->AddMissionProgress(M::OnAir, airTime);
            missions->AddMissionProgress(M::BreakVehiclePart, static_cast<float>(vehicleBreaks));
            missions->AddMissionProgress(M::TotalScore, static_cast<float>(score.totalScore));
        }
    }
    if (gFData) gFData->simulateCount = SatAdd(gFData->simulateCount, 1);
    UpdateStat();
    if (gFData) gFData->ResetFreeTrialList();
}

void GameController::SetDismountData() {
    // One entry for each placer, with an empty name for an empty slot, so a name's position tells
    // which slot it stood in.
    std::vector<std::string> propNames;
    if (currentLevel)
        for (const Ref<PropPlacer>& placer : currentLevel->placers)
            propNames.push_back(placer && placer->currentProp ? placer->currentProp->itemName : "");
    ReplaysData* records = ReplaysData::Instance();
    if (!records) {
        Log::Warning("GameController: no run-record holder; the run is not recorded");
        return;
    }
    records->DismountData = crashlab::DismountData(
        localNow ? localNow() : crashlab::LocalNow(), currentLevel ? currentLevel->levelName : "",
        lastDollName, lastVehicleName, currentDoll ? currentDoll->savedPrefix : "",
        currentDoll ? currentDoll->currentPose : 0, lastKitName, std::move(propNames), {},
        static_cast<float>(score.totalScore));
}

void GameController::AddUnlockItem() {
    if (!currentLevel || !RunServices::unlockProgress) return;
    UnlockProgress& unlocks = *RunServices::unlockProgress.get();
    const float f = score.totalScore <= kUnlockScoreStep ? 0.1f : 1.0f;
    for (const UnlockableByPlayShopItem& item : currentLevel->unlockItem) {
        // One run advances one item: the first in the level's order that cannot be unlocked yet.
        // Later items wait until those before it are ready.
        if (unlocks.CanUnlockItem(item)) continue;
        // The bounds are 0.08 and 0.12 for a score up to 2000, and 0.8 and 1.2 above it.
        unlocks.AddUnlockItem(item, 0.8f * f, 1.2f * f);
        return;
    }
}

void GameController::UpdateStat() {
    if (!gFData || gFData->currentPlayMode != PlayMode::Normal || !currentDoll) return;
    const Doll& doll = *currentDoll;
    StatsManager::Add_STAT_totalDismount(1);
    // The score has 64 bits and the statistic 32, so it is clamped: 3000000000 is handed on as
    // 2147483647 instead of wrapping to a negative number.
    StatsManager::CheckBestScore(
        static_cast<int32_t>(std::clamp<int64_t>(score.totalScore, INT32_MIN, INT32_MAX)));
    StatsManager::CheckMaxBoneBreak(doll.totalBoneBreaks);
    StatsManager::Add_STAT_totalBoneBreaks(doll.totalBoneBreaks);
    StatsManager::Add_STAT_totalheadBreaks(doll.totalHeadBreaks);
    StatsManager::Add_STAT_totalspineBreaks(doll.totalSpineBreak);
    StatsManager::Add_STAT_totalarmsBreaks(doll.totalArmBreak);
    StatsManager::Add_STAT_totallegsBreaks(doll.totalLegBreak);
    StatsManager::Add_STAT_totalDismemberments(doll.totalDismemberments);
    const int32_t distance = TruncToInt(doll.TotalDistance);
    StatsManager::CheckMaxDistance(distance);
    StatsManager::Add_STAT_totalDistance(distance);
    // The fraction is dropped before both calls, so 2.9 flips count as 2 for the best run and for
    // the sum.
    const int32_t flips = TruncToInt(doll.TotalFlipCount);
    StatsManager::CheckMaxFlip(flips);
    StatsManager::Add_STAT_totalFlip(flips);
    const int32_t airTime = TruncToInt(doll.TotalAirTime);
    StatsManager::CheckMaxAirTime(airTime);
    StatsManager::Add_STAT_totalAirTime(airTime);
    if (currentVehicle) StatsManager::Add_STAT_vehicleBreaks(currentVehicle->totalBreaks);
    StatsManager::CheckMaxSpeed(TruncToInt(doll.maxVelocity));
}

// Called through the subscription made in Start. Only the gain is added, because the running total
// holds earlier points: gains of 100 and then 50 make 150, while adding the totals 100 and 150
// would make 250.
void GameController::AddTotalLevelScore(int64_t amount, int64_t /*total*/) {
    if (gFData && gFData->currentPlayMode == PlayMode::Normal && currentLevel)
        currentLevel->AddTotalLevelScore(amount);
}

void GameController::showUIs(bool flag) {
    if (UIs) UIs->SetActive(flag);
    if (coinButton) coinButton->SetActive(flag);
}

// ---- pause and navigation ---------------------------------------------------------------------

// The countdown stops behind the pause; the doll's speed test starts it again afterwards.
void GameController::pauseGame() {
    // A second pause would store PAUSE in prevPause, and resumeGame could then never leave the
    // pause.
    if (_currentState == GAMESTATE::PAUSE) return;
    prevPause = _currentState;
    // The revival countdown is not stopped here; it keeps its remaining time in WaitRealUnpaused
    // and goes on after the pause.
    stopCountEndgame();
    StopTime();
    SetState(GAMESTATE::PAUSE);
}

// Time stays stopped while the revival offer is still up: the offer freezes the run by itself.
void GameController::resumeGame() {
    if (_currentState != GAMESTATE::PAUSE) return;
    SetState(prevPause);
    if (!countRevival) NormalTime();
}

void GameController::ClickOption() {
    isShowOption = !isShowOption;
    if (panelOption) panelOption->SetActive(isShowOption);
}

void GameController::LoadMenuScene() {
    // Without a registered switcher the scene is loaded directly.
    if (RunServices::sceneSwitcher)
        RunServices::sceneSwitcher->LoadMenu();
    else
        SceneManager::LoadScene("menu");
}

void GameController::toLevels() {
    // A pause or a revival offer may have stopped the clock, and the next scene must not start
    // with it stopped. The other ways out below do the same.
    NormalTime();
    if (gFData) gFData->loadLevelsList = true;
    LoadMenuScene();
}

void GameController::toMenu() {
    NormalTime();
    // Written even though it is false, since an earlier toLevels may have left it true.
    if (gFData) gFData->loadLevelsList = false;
    LoadMenuScene();
}

void GameController::ClickToMenu() {
    NormalTime();
    if (gFData) {
        gFData->loadLevelsList = false;
        gFData->loadEditorLevel = false;
    }
    LoadMenuScene();
}

void GameController::ClickToLevelEditorList() {
    NormalTime();
    if (gFData) gFData->loadEditorLevel = true;
    LoadMenuScene();
}

void GameController::ClickOnlineList() {
    NormalTime();
    if (gFData) gFData->loadOnlineLevel = true;
    LoadMenuScene();
}

void GameController::ClickEditLevel() {
    NormalTime();
    if (RunServices::sceneSwitcher)
        RunServices::sceneSwitcher->LoadEditor();
    else
        SceneManager::LoadScene("editor");
}

void GameController::ClickReplay() {
    NormalTime();
    if (RunServices::sceneSwitcher) RunServices::sceneSwitcher->LoadReplay();
}

}  // namespace crashlab
