#pragma once
// The in-run screen: follows the state of play and rearranges itself for each state (set-up,
// prop placing, the run, the pause, the results), shows the live score with the level's best,
// offers the revival on a panel of its own with its own countdown, and hands over to the results
// 0.5 s after the run ended. The keyboard works beside the buttons: Space holds the launch, the
// arrows change the pose, the number keys pick an owned doll (or say why not), R starts again,
// P or Escape pause, and during the revival offer Y or Enter accept and N declines.
#include <string>

#include "gameplay/GameState.h"
#include "gameplay/RunServices.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/ServiceSlot.h"

namespace crashlab {

class EditorModeData;
class EndgameUIController;
class GameController;
class GameFlowData;
class GameObject;
class PanelMission;
class PlayerPersistentData;
class PowerBar;
class UIFilledSprite;
class UIGrid;
class UILabel;

class IngameUIController : public Behaviour, public IngameScreen, public Analytics {
  public:
    static constexpr float kResultsDelay = 0.5f;  // real seconds from the end to the results

    Ref<GameController> gameController;
    Ref<PlayerPersistentData> playerData;
    Ref<GameFlowData> gFData;
    Ref<EditorModeData> editorModeData;
    Ref<PowerBar> pBar;
    Ref<GameObject> groupBottomPropPlacing, groupBottomSimulating, groupReady;
    Ref<GameObject> tmShowButtonReady;
    Ref<GameObject> simulating, pause, lightingRevival, endgame, score;
    Ref<EndgameUIController> endgameController;
    Ref<UILabel> lbScore, lbBest;
    Ref<UIGrid> buttonGrid, simulatingGrid;
    Ref<GameObject> btnBack, btnOption;
    Ref<UILabel> lbMapName;
    Ref<GameObject> levelBonusGroup;
    Ref<UIGrid> gridButtonOption;
    Ref<GameObject> btnEditLevel, btnOnlineList, btnEditorList, buttonProp;
    Ref<PanelMission> panelMission;
    // The revival offer's own countdown: a draining ring and the seconds left.
    Ref<UIFilledSprite> revivalRing;
    Ref<UILabel> revivalSeconds;
    Ref<UILabel> keyHints;
    Ref<UILabel> coinBalance;

    void OnGameStateChange(GAMESTATE state);
    void ShowScore(int64_t amount, int64_t total);
    void ClickRevival();
    void ClickRevivalNoThanks();

    // IngameScreen
    void ShowRevival() override;
    void HideRevival() override;
    void ShowMission() override;
    bool ShowRevivalCount(int secondsLeft) override;
    bool HandlesKeys() const override { return true; }
    // Analytics, for the run: through the platform-services facade.
    void LogEvent(const std::string& name) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ArrangeForPlayMode(bool starting);
    void Layout(bool propPlacing, bool running);
    void ReadKeys();
    void ShowKeyHints();
    Routine coroShowResults();
    ServiceSlot<IngameScreen>::Registration screen_;
    ServiceSlot<Analytics>::Registration analytics_;
    EventToken stateToken_{}, scoreToken_{}, coinToken_{};
    bool subscribed_ = false;
    float revivalShownAt_ = -1;
    std::string dollNotice_;    // why the last number key picked no doll
    float dollNoticeLeft_ = 0;  // real seconds it stays
    RoutineHandle results_;
};

}  // namespace crashlab
