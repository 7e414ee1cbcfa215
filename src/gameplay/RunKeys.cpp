/*
 * Turns key presses into game controller calls and shows the outcome on up to three labels. Each
 * frame Update either yields to an in-run screen that reads the keyboard or takes one branch of
 * keys, chosen by the state read before any call, and then ShowLabels paints from the state those
 * calls left behind. The launch charge is carried from frame to frame in power and charging, while
 * a notice from the doll keys displaces the key hints until its countdown ends.
 */
#include "gameplay/RunKeys.h"

#include <algorithm>
#include <string>

#include "gameplay/DollKeys.h"
#include "gameplay/GameController.h"
#include "gameplay/RunServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "platform/ui/UILabel.h"
#include "ragdoll/Doll.h"

namespace crashlab {

void RunKeys::Update() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    // An in-run screen with keys of its own takes over, labels and all.
    if (IngameScreen* screen = RunServices::ingameScreen.get(); screen && screen->HandlesKeys()) {
        for (const Ref<UILabel>& label : {powerLabel, scoreLabel, hintLabel})
            if (label) label->gameObject()->SetActive(false);
        // Dropping the charge means a Space still held when control comes back cannot launch on
        // release; it takes a new press.
        charging = false;
        return;
    }
    const GAMESTATE state = gc->State();
    // Tested first, so R also works while paused or while the revival offer stands.
    if (Input::GetKeyDown(KeyCode::R) && state != GAMESTATE::JUST_LOADED) {
        charging = false;
        gc->resetSimulate();
    } else if (Input::GetKeyDown(KeyCode::P) || Input::GetKeyDown(KeyCode::Escape)) {
        if (state == GAMESTATE::PAUSE)
            gc->resumeGame();
        else if (state == GAMESTATE::SIMULATING)
            gc->pauseGame();
    } else if (state == GAMESTATE::SIMULATING && gc->countRevival) {
        // The revival offer stands; accepting it takes an advert, which the in-run screen shows.
        if (Input::GetKeyDown(KeyCode::N)) gc->noThanksRevival();
    } else if (state == GAMESTATE::PREGAME_READY) {
        if (Input::GetKeyDown(KeyCode::LeftArrow)) gc->prevPose();
        if (Input::GetKeyDown(KeyCode::RightArrow)) gc->nextPose();
        if (auto said = ReadDollKeys(*gc)) {
            // The time is set before the move, because empty() must still see the text. An empty
            // answer clears the old notice at once; no answer leaves it running.
            noticeLeft_ = said->empty() ? 0.0f : kDollKeyNoticeSeconds;
            notice = std::move(*said);
        }
        if (Input::GetKeyDown(KeyCode::Space)) {
            charging = true;
            power = 0;
        }
        // Unscaled time keeps the charge independent of the time scale: 0.6 s of holding adds 0.6
        // / 1.2 = 0.5, and the clamp holds it at 1 from 1.2 s on.
        if (charging && Input::GetKey(KeyCode::Space))
            power = std::min(1.0f, power + Time::unscaledDeltaTime() / kChargeSeconds);
        if (charging && Input::GetKeyUp(KeyCode::Space)) {
            charging = false;
            gc->startSimulate(power);
        }
    }
    ShowLabels();
}

// Relies on Update having found a controller, as it does not check for null itself.
void RunKeys::ShowLabels() {
    const GameController* gc = GameController::Instance();
    noticeLeft_ = std::max(0.0f, noticeLeft_ - Time::unscaledDeltaTime());
    if (noticeLeft_ <= 0 || gc->State() != GAMESTATE::PREGAME_READY) notice.clear();
    const GAMESTATE state = gc->State();
    if (powerLabel) {
        const bool show = state == GAMESTATE::PREGAME_READY;
        powerLabel->gameObject()->SetActive(show);
        // Adding 0.5 before the cut to int rounds to the nearest percent: 0.456 gives 46.1 and
        // shows 46.
        if (show) powerLabel->SetText(Format("Power {0}%", static_cast<int>(power * 100 + 0.5f)));
    }
    if (scoreLabel) {
        const bool show = state == GAMESTATE::SIMULATING || state == GAMESTATE::POSTGAME ||
                          state == GAMESTATE::PAUSE;
        scoreLabel->gameObject()->SetActive(show);
        if (show) scoreLabel->SetText(Format("Score {0}", gc->score.totalScore));
    }
    if (hintLabel) {
        std::string hint;
        switch (state) {
            case GAMESTATE::PREGAME_READY:
                hint =
                    "Hold Space to charge, release to launch   Left/Right: pose   1-9: your dolls";
                break;
            case GAMESTATE::SIMULATING:
                hint = gc->countRevival ? "Revival offer   N: no thanks   R: start again"
                                        : "P: pause   R: start again";
                break;
            case GAMESTATE::PAUSE:
                hint = "Paused   P: go on   R: start again";
                break;
            case GAMESTATE::POSTGAME:
                hint = "R: start again";
                break;
            default:
                break;
        }
        hintLabel->SetText(notice.empty() ? hint : notice);
    }
}

}  // namespace crashlab
