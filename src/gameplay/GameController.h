#pragma once
// The run in the gameplay scene: builds the level, the doll, the vehicle and the kit the player
// picked, places props, releases the run, watches for its end, offers one revival, closes the run
// and hands its results to scoring, statistics and unlock progress. It holds the state of play and
// announces every change; the in-run screen follows that event alone.
//
// A run goes: set-up → launch with a power value → simulation until the doll rests (or 90 s of
// game time in normal play) → a 3-2-1 countdown in real time → one revival offer → results.
// Pausing stops the countdown (the doll's speed test restarts it after the pause), and a paused
// game stays frozen whatever the countdowns do; a revival that is still on its way when the run is
// reset or the scene is left does nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "gameplay/GameState.h"
#include "gameplay/Score.h"
#include "levels/Level.h"
#include "levels/PropPlacerHost.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/Singletons.h"
#include "platform/text/DateTimeText.h"
#include "ragdoll/RunLink.h"

namespace crashlab {

class AudioSource;
class Doll;
class EditorMap;
class EditorModeData;
class GameFlowData;
class GameObject;
class GameParticlesManager;
class Kit;
class Level;
class PropPlacer;
class PropsViewCamera;
class RandomHexagon;
class Transform;
class UILabel;
class Vehicle;
struct UnlockableByPlayShopItem;

class GameController : public MonoSingleton<GameController>,
                       public RunLink,
                       public IPropPlacerHost {
  public:
    static constexpr std::string_view kDefaultDollName = "Default Doll";

    static GameController* instance() { return Instance(); }

    // ---- scene content --------------------------------------------------------------------
    Ref<Doll> currentDoll;
    Ref<Vehicle> currentVehicle;
    Ref<Level> currentLevel;
    Ref<Kit> currentKit;
    Ref<GameObject> propsButton;
    Ref<GameObject> useKitButton;
    Ref<GameObject> ejectButton;
    Ref<GameObject> coinButton;  // the coin balance, shown and hidden with the panels
    // The in-run camera, once one has registered; empty again when it goes.
    ServiceSlot<PropsViewCamera> iCamera;
    Score score;
    int32_t lastSelectedPose = 0;
    int32_t lastDollID = 0;
    int32_t lastVehicleID = -1;
    int32_t lastKitID = -1;
    std::string lastDollName{kDefaultDollName};
    std::string lastVehicleName;
    std::string lastKitName;
    Ref<AudioSource> explodeAudio;  // shared with the explosives
    Ref<AudioSource> lightningAudio;
    Ref<RandomHexagon> hexaLevel1;
    Ref<RandomHexagon> hexaLevel2;
    Ref<RandomHexagon> hexaLevel3;
    Ref<GameObject> UIs;
    Ref<GameObject> boundLevelNormal;
    Ref<GameObject> boundLevelEditor;
    Ref<UILabel> lbCount;
    Ref<GameObject> panelOption;
    bool isShowOption = false;
    // Off in scenes that build their set-up themselves (tests); the normal scene builds the
    // level and the first set-up when play starts.
    bool buildOnStart = true;
    // Builds an editor or downloaded level from its document under `parent` in place of
    // EditorMap::Load (a run file standing a built-in level in for a document does).
    std::function<Level*(const EditorMap& map, Transform* parent)> levelBuilder;
    // The local clock that stamps the run record; replaceable for reproducible records.
    std::function<CivilTime()> localNow;

    bool counting = false;
    RoutineHandle counter;
    bool isShowRevival = false;
    RoutineHandle countRevival;
    GAMESTATE prevPause = GAMESTATE::JUST_LOADED;

    GAMESTATE State() const { return _currentState; }
    // What the doll sees of the run.
    bool IsSimulating() const override { return _currentState == GAMESTATE::SIMULATING; }
    void addScore(int64_t amount, SCORE_TYPE type) override { score.addScore(amount, type); }
    void HideEjectButton() override;
    Transform* RunTransform() override { return &transform(); }
    // Raised after the state changed, and only when it really changed.
    Event<GAMESTATE> OnStateChange;

    // ---- the run --------------------------------------------------------------------------
    void startNewGame(int32_t dollID, int32_t vehicleID, int32_t kitID);
    void createDoll(int32_t id);
    void createVehicle(int32_t id);
    void createKit(int32_t id);
    void placeProp(int32_t id, PropPlacer* propPlacer) override;
    // The slot the player picked last; the prop list places its choice there.
    void ChoosePropFor(PropPlacer* placer) override { choosingPlacer = placer; }
    PropsViewCamera* PropCamera() override { return iCamera.get(); }
    Ref<PropPlacer> choosingPlacer;
    void startSimulate(float amount);
    void readySimulate();
    void resetSimulate();
    void ClickResetSimulate() { resetSimulate(); }
    void trialUnlockItem(const UnlockableByPlayShopItem& item);
    void startCountEndGame() override;
    void stopCountEndgame() override;
    void endGame() override;
    void Revival();
    void noThanksRevival();
    void AddTotalLevelScore(int64_t amount, int64_t total);
    void SetDismountData();
    void AddUnlockItem();
    void UpdateStat();
    static void createGDLinks(Transform* root);

    // ---- buttons --------------------------------------------------------------------------
    void selectDolls();
    void selectVehicles();
    void selectKits();
    void selectProps();
    void ClearProps();
    void nextPose();
    void prevPose();
    void Eject();
    void UseKit();
    void pauseGame();
    void resumeGame();
    void ClickOption();
    void toLevels();
    void toMenu();
    void ClickToMenu();
    void ClickEditLevel();
    void ClickToLevelEditorList();
    void ClickOnlineList();
    void ClickReplay();
    void showUIs(bool flag);

    // For tests of the parts that follow the state of play: changes the state under the same
    // rule as every transition of the controller.
    void SetStateForTests(GAMESTATE state) { SetState(state); }

    void Start() override;
    void OnDestroy() override;

  protected:
    void SingletonAwake() override;

  private:
    ServiceSlot<RunLink>::Registration runLink_;  // the doll's way to this run
    ServiceSlot<IPropPlacerHost>::Registration placerHost_;
    ServiceSlot<AudioSource>::Registration
        explodeAudio_;  // the explosives' shared sound  // the prop slots' way to this run
    GAMESTATE _currentState = GAMESTATE::JUST_LOADED;
    GameFlowData* gFData = nullptr;
    EditorModeData* editorModeData = nullptr;
    uint64_t revivalRun_ = 0;  // bumped by every set-up, so a late revival can tell
    EventToken scoreSubscription_{};
    bool subscribed_ = false;

    void SetState(GAMESTATE state);
    bool RunInPlay() const;  // simulating, or paused from simulating
    Vector3 SpawnPoint(bool withVehicle) const;
    Routine WaitRealUnpaused(float seconds);
    void LoadMenuScene();
    void spawnLevel();
    void spawnLevelEditor();
    void showRevival();
    void stopCountRevival();
    void hideRevival();
    void NormalTimeUnlessPaused();
    Routine coroCount();
    Routine coroCountRevival();
    Routine coroRevival(uint64_t run, Ref<Doll> doll);
    void ShowCount(const std::string& text, bool pop);
    void HideCount();
};

}  // namespace crashlab
