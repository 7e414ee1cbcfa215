/*
 * Keeps the in-run screen in step with the game controller. State changes arrive through
 * OnGameStateChange, which shows and hides the groups for set-up, run, pause and results, while
 * score and coin events update their labels. Update moves the revival ring, turns keys into calls
 * on the controller and then writes the matching hints. The play mode decides which buttons and
 * labels are offered. Awake must subscribe before the controller's first frame, and OnDestroy
 * undoes it.
 */
#include "ui/IngameUIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/EditorModeData.h"
#include "gameplay/DollKeys.h"
#include "gameplay/GameController.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "progression/StatsManager.h"
#include "services/BridgeController.h"
#include "ui/EndgameUIController.h"
#include "ui/PanelMission.h"
#include "ui/PowerBar.h"

namespace crashlab {
namespace {

constexpr float kRevivalSeconds = 4;  // the offer's whole countdown, real seconds

// Widgets are optional throughout this screen, so a reference that is not set is passed over
// without error.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Relayout(const Ref<UIGrid>& grid) {
    if (grid) grid->Reposition();
}

bool AdvertShowing() {
    const BridgeController* bridge = BridgeController::Instance();
    // Without a bridge no advert can be on screen, so this answers false.
    return bridge && bridge->showingAdvert();
}

}  // namespace

void IngameUIController::Awake() {
    // References already set are kept; the shared instances fill in only what is empty.
    if (!gameController) gameController = GameController::Instance();
    if (!playerData) playerData = PlayerPersistentData::gInstance();
    if (!gFData) gFData = GameFlowData::Instance();
    if (!editorModeData) editorModeData = EditorModeData::Instance();
    // Makes this object both the run's screen and its analytics sink; LogEvent below serves the
    // second role.
    screen_ = RunServices::ingameScreen.Register(this);
    analytics_ = RunServices::analytics.Register(this);
    // Subscribed before the controller's first frame, which builds the first set-up.
    if (GameController* gc = gameController.get()) {
        stateToken_ = gc->OnStateChange.Subscribe([this](GAMESTATE s) { OnGameStateChange(s); });
        scoreToken_ = gc->score.OnScoreChange.Subscribe(
            [this](int64_t amount, int64_t total) { ShowScore(amount, total); });
        // Records that both controller tokens are real, so OnDestroy does not unsubscribe tokens
        // that were never given out.
        subscribed_ = true;
    }
    if (PlayerPersistentData* data = playerData.get())
        coinToken_ = data->OnCoinChange.Subscribe([this](int32_t, int32_t now) {
            if (coinBalance) coinBalance->SetText(std::to_string(now));
        });
}

void IngameUIController::Start() {
    // The first arrangement also decides whether the prop button shows; the one made on each
    // return to set-up passes false and leaves that button as it is.
    ArrangeForPlayMode(true);
    if (coinBalance && playerData) coinBalance->SetText(std::to_string(playerData->Coin()));
    ShowScore(0, 0);
}

void IngameUIController::OnDestroy() {
    screen_.Reset();
    analytics_.Reset();
    // The handlers capture this object, so a controller that outlives the screen would call into a
    // destroyed one if they stayed subscribed.
    if (subscribed_ && gameController) {
        gameController->OnStateChange.Unsubscribe(stateToken_);
        gameController->score.OnScoreChange.Unsubscribe(scoreToken_);
    }
    subscribed_ = false;
    if (playerData) playerData->OnCoinChange.Unsubscribe(coinToken_);
}

void IngameUIController::ArrangeForPlayMode(bool starting) {
    const PlayMode mode = gFData ? gFData->currentPlayMode : PlayMode::Normal;
    GameController* gc = gameController.get();
    // The back button is offered in normal play only when there is a menu scene to go back to.
    const bool hasMenu = SceneManager::HasScene("menu");
    if (mode == PlayMode::Normal) {
        if (gc && gc->coinButton) gc->coinButton->SetActive(true);
        Show(btnBack, hasMenu);
        Show(btnOption, false);
        Show(levelBonusGroup, true);
        if (starting) Show(buttonProp, true);
    } else {
        if (gc && gc->coinButton) gc->coinButton->SetActive(false);
        Show(btnBack, false);
        Show(btnOption, true);
        if (lbMapName) {
            // Starts empty, so the label is cleared instead of keeping an old name when no map is
            // loaded.
            std::string name;
            if (editorModeData) {
                const auto& map = mode == PlayMode::Editor
                                      ? editorModeData->currentEditorMap
                                      : editorModeData->currentOnlineEditorLevel;
                if (map) name = map->mapName;
            }
            lbMapName->SetText(name);
        }
        Show(levelBonusGroup, false);
        Show(btnEditLevel, mode == PlayMode::Editor);
        Show(btnEditorList, mode == PlayMode::Editor);
        Show(btnOnlineList, mode == PlayMode::OnlineLevel);
        // Runs after the buttons have been switched, so the grid arranges those that are now
        // visible.
        Relayout(gridButtonOption);
        if (starting) Show(buttonProp, false);
    }
}

void IngameUIController::Layout(bool propPlacing, bool running) {
    // Shared by set-up, prop placing and the run. It brings back what other states hid, namely the
    // score after a run and the simulating group after a pause or the results, and closes the
    // pause and results groups.
    Show(score, true);
    Show(simulating, true);
    Show(endgame, false);
    Show(pause, false);
    Show(groupBottomPropPlacing, propPlacing);
    Show(groupBottomSimulating, running);
    if (pBar) pBar->gameObject()->SetActive(true);
}

void IngameUIController::OnGameStateChange(GAMESTATE state) {
    const PlayMode mode = gFData ? gFData->currentPlayMode : PlayMode::Normal;
    switch (state) {
        case GAMESTATE::PREGAME_READY:
            // A restart can come during the wait before the results. Without this stop the results
            // would open over the new set-up.
            if (results_) StopCoroutine(results_);
            results_ = {};
            ArrangeForPlayMode(false);
            Layout(false, false);
            if (pBar) pBar->prepare();
            Show(tmShowButtonReady, true);
            Relayout(buttonGrid);
            break;
        case GAMESTATE::PREGAME_PROPS:
            Layout(true, false);
            if (pBar) pBar->propsplacing();
            Show(tmShowButtonReady, false);
            break;
        case GAMESTATE::SIMULATING:
            // In an online level the options button is gone during the run; ArrangeForPlayMode
            // brings it back at the next set-up.
            if (mode == PlayMode::OnlineLevel) Show(btnOption, false);
            Layout(false, true);
            if (pBar) pBar->simulating();
            Show(tmShowButtonReady, false);
            Relayout(simulatingGrid);
            break;
        case GAMESTATE::POSTGAME:
            // Only the score goes at once. The rest of the run display stays until coroShowResults
            // swaps it for the results after its delay.
            Show(score, false);
            if (BridgeController* bridge = BridgeController::Instance())
                bridge->ShowInterstitial("endgame", {});
            // Drops a wait that is still pending, so that at most one results routine is running.
            if (results_) StopCoroutine(results_);
            results_ = StartCoroutine(coroShowResults());
            break;
        case GAMESTATE::PAUSE:
            // Nothing here restores the run display; the Layout call of the next set-up or running
            // state does that.
            Show(simulating, false);
            Show(endgame, false);
            Show(pause, true);
            break;
        case GAMESTATE::JUST_LOADED:
            break;
    }
}

Routine IngameUIController::coroShowResults() {
    // Waits in real time, so slowed or stopped game time does not hold the results back.
    co_await WaitForSecondsRealtime(kResultsDelay);
    // The wait is over, so the handle is cleared and a later state change has no routine to stop.
    results_ = {};
    Show(simulating, false);
    Show(endgame, true);
    Show(pause, false);
    GameController* gc = gameController.get();
    if (!gc) co_return;
    // Read after the wait, so points that landed in the meantime are part of the result.
    const Score& s = gc->score;
    // Only normal play counts towards the best score. The 64-bit total is clamped rather than cut:
    // 3,000,000,000 is passed on as 2,147,483,647, where a plain conversion would turn it
    // negative.
    if (gFData && gFData->currentPlayMode == PlayMode::Normal)
        StatsManager::CheckBestScore(
            static_cast<int32_t>(std::clamp<int64_t>(s.totalScore, INT32_MIN, INT32_MAX)));
    if (endgameController)
        endgameController->show(s.totalScore, s.damageScore, s.airScore, s.flipScore,
                                s.boneBreakScore, s.vehicleScore, s.dismemberScore);
}

void IngameUIController::ShowScore(int64_t /*amount*/, int64_t total) {
    if (lbScore) lbScore->SetText(std::to_string(total));
    if (!lbBest) return;
    // The best score belongs to normal play, so its label is hidden in the other modes and without
    // game-flow data.
    const bool normal = gFData && gFData->currentPlayMode == PlayMode::Normal;
    lbBest->gameObject()->SetActive(normal);
    if (!normal) return;
    const GameController* gc = gameController.get();
    // Level id 0 stands in while no level is loaded.
    const int32_t levelID = gc && gc->currentLevel ? gc->currentLevel->levelID : 0;
    const int32_t best = playerData ? playerData->getBestScore(levelID) : 0;
    lbBest->SetText("Best " + std::to_string(best));
}

// ---- revival offer ----------------------------------------------------------------------------

void IngameUIController::ShowRevival() {
    Show(lightingRevival, true);
    // Holds the real seconds the offer has been up, not a clock time. Zero or more means the ring
    // is running, and HideRevival sets -1 to stop it.
    revivalShownAt_ = 0;
    if (revivalRing) revivalRing->SetFillAmount(1);
    if (revivalSeconds) revivalSeconds->SetText(std::to_string(static_cast<int>(kRevivalSeconds)));
}

void IngameUIController::HideRevival() {
    Show(lightingRevival, false);
    revivalShownAt_ = -1;
}

bool IngameUIController::ShowRevivalCount(int secondsLeft) {
    // Tells the caller that this screen has no revival group to show the count in.
    if (!lightingRevival) return false;
    // Sets the ring to the caller's count: 3 seconds left means 1 second gone, and Update then
    // fills the ring to 3 / 4 = 0.75. A negative count is shown as 0, and Update keeps the ring
    // from going below empty.
    revivalShownAt_ = kRevivalSeconds - static_cast<float>(secondsLeft);
    if (revivalSeconds) revivalSeconds->SetText(std::to_string(std::max(secondsLeft, 0)));
    return true;
}

void IngameUIController::ClickRevival() {
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    // The callback captures the controller and not this screen, so the revival still happens if
    // the screen goes away during the advert, and is dropped if the controller does.
    Ref<GameController> gc = gameController;
    bridge->ShowRewarded("reward_revival", [gc] {
        if (!gc) return;
        gc->Revival();
        if (BridgeController* b = BridgeController::Instance())
            b->LogEvent("earn_rewarded_revival");
    });
}

void IngameUIController::ClickRevivalNoThanks() {
    if (gameController) gameController->noThanksRevival();
}

void IngameUIController::ShowMission() {
    const GameController* gc = gameController.get();
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    // Only levels with a special unlock have a mission to show, and the dereference below relies
    // on this test.
    if (!panelMission || !level || !level->specialUnlock) return;
    const UnlockMission& mission = *level->specialUnlock;
    UnlockMissionInfo info;
    info.missionType = mission.missionType;
    info.text = mission.ToString();
    info.unlockType = mission.unlockType;
    info.unlockSID = mission.unlockSID;
    info.doneMission = mission.hasItemUnlocked();
    panelMission->ShowMission(info);
}

void IngameUIController::LogEvent(const std::string& name) {
    if (BridgeController* bridge = BridgeController::Instance()) bridge->LogEvent(name);
}

// ---- every frame ------------------------------------------------------------------------------

void IngameUIController::Update() {
    GameController* gc = gameController.get();
    // The ring stands still during a pause or an advert. Unscaled time is used so that slow motion
    // does not stretch the offer. This only draws: nothing here ends the offer, and the number
    // changes only through ShowRevivalCount.
    if (revivalShownAt_ >= 0 && gc && gc->State() != GAMESTATE::PAUSE && !AdvertShowing()) {
        revivalShownAt_ += Time::unscaledDeltaTime();
        const float left = std::max(0.0f, kRevivalSeconds - revivalShownAt_);
        if (revivalRing) revivalRing->SetFillAmount(left / kRevivalSeconds);
    }
    // Keys are read before the hints are written, so a doll notice raised by a key press appears
    // in the same frame.
    ReadKeys();
    ShowKeyHints();
}

void IngameUIController::ReadKeys() {
    GameController* gc = gameController.get();
    // Keys are ignored while an advert is up, so one pressed over it does not reach the game.
    if (!gc || AdvertShowing()) return;
    const GAMESTATE state = gc->State();
    // The branches are tried in order and at most one runs in a frame. Restart comes first and
    // works in every state except just loaded; pause comes next, so P and Escape still work while
    // the revival offer is up.
    if (Input::GetKeyDown(KeyCode::R) && state != GAMESTATE::JUST_LOADED) {
        gc->resetSimulate();
    } else if (Input::GetKeyDown(KeyCode::P) || Input::GetKeyDown(KeyCode::Escape)) {
        if (state == GAMESTATE::PAUSE)
            gc->resumeGame();
        else if (state == GAMESTATE::SIMULATING)
            gc->pauseGame();
    } else if (state == GAMESTATE::SIMULATING && gc->countRevival) {
        if (Input::GetKeyDown(KeyCode::N)) ClickRevivalNoThanks();
        if (Input::GetKeyDown(KeyCode::Y) || Input::GetKeyDown(KeyCode::Return)) ClickRevival();
    } else if (state == GAMESTATE::PREGAME_READY) {
        if (Input::GetKeyDown(KeyCode::LeftArrow)) gc->prevPose();
        if (Input::GetKeyDown(KeyCode::RightArrow)) gc->nextPose();
        // No value leaves the current notice alone, an empty text ends it, and any other text is
        // shown for kDollKeyNoticeSeconds. The timer is set first because the text is moved away
        // on the next line.
        if (auto said = ReadDollKeys(*gc)) {
            dollNoticeLeft_ = said->empty() ? 0.0f : kDollKeyNoticeSeconds;
            dollNotice_ = std::move(*said);
        }
    }
}

void IngameUIController::ShowKeyHints() {
    if (!keyHints || !gameController) return;
    // Why a number key picked no doll stands in place of the hints for a while.
    dollNoticeLeft_ = std::max(0.0f, dollNoticeLeft_ - Time::unscaledDeltaTime());
    // Leaving the set-up state clears the text even if time remains, so it does not reappear on
    // returning there.
    if (dollNoticeLeft_ <= 0 || gameController->State() != GAMESTATE::PREGAME_READY)
        dollNotice_.clear();
    std::string hint;
    switch (gameController->State()) {
        case GAMESTATE::PREGAME_READY:
            hint =
                dollNotice_.empty()
                    ? "Hold Space or the launch button, release to launch   \u2190 \u2192 pose   "
                      "1-9\u00a0doll"  // a no-break space: the lines never part "1-9" from "doll"
                    : dollNotice_;
            break;
        case GAMESTATE::PREGAME_PROPS:
            hint = "Pick a prop for each slot, then Ready";
            break;
        case GAMESTATE::SIMULATING:
            // The Y and N keys are hinted only while the offer counts down, the same condition
            // under which ReadKeys accepts them.
            hint = gameController->countRevival ? "Y revive (advert)   N no thanks"
                                                : "P pause   R start again";
            break;
        case GAMESTATE::PAUSE:
            hint = "P go on   R start again";
            break;
        case GAMESTATE::POSTGAME:
            hint = "R play again";
            break;
        // Other states leave the hint empty, which wipes the previous text below.
        default:
            break;
    }
    keyHints->SetText(hint);
}

}  // namespace crashlab
