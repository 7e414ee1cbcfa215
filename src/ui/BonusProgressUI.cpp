/*
 * Draws the level bonus as a position within a band of percentages. Start picks the bonus source
 * and draws once without smoothing; Update then polls that source each frame and lets the bar
 * glide. Draw remembers the last band and step, so labels are rewritten and the pulse moved only
 * when those change.
 */
#include "ui/BonusProgressUI.h"

#include <cmath>
#include <string>

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/text/Format.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "progression/PlayerPersistentData.h"
#include "ui/LevelBonus.h"

namespace crashlab {

void BonusProgressUI::Start() {
    const GameController* gc = GameController::Instance();
    // Without a level started_ stays false, and Update draws nothing.
    if (!gc || !gc->currentLevel) return;
    if (!data) data = PlayerPersistentData::gInstance();
    if (!bonusPercent)
        bonusPercent = [] {
            const GameController* controller = GameController::Instance();
            return LevelBonusPercent(controller ? controller->currentLevel.get() : nullptr);
        };
    // The value -1 matches no band or step from zero up, so the first draw sets both labels and
    // pulse.
    savedStartValue = savedChild = -1;
    Draw(bonusPercent(), false);
    started_ = true;
}

void BonusProgressUI::Update() {
    if (started_ && bonusPercent) Draw(bonusPercent(), true);
}

void BonusProgressUI::Pulse(int index) {
    pulsing_ = index;
    for (int i = 0; i < 6; ++i) {
        TweenScale* pulse = pulses[i].get();
        if (!pulse) continue;
        if (i == index) {
            pulse->SetEnabled(true);
            pulse->PlayForward();
        } else {
            pulse->SetEnabled(false);
            // A tween stopped in mid-pulse would leave its label enlarged, so the scale is put
            // back.
            pulse->transform().SetLocalScale({1, 1, 1});
        }
    }
}

void BonusProgressUI::Draw(float b, bool smooth) {
    if (b >= 300) {
        if (savedStartValue != 250) {
            savedStartValue = 250;
            for (int i = 0; i < 6; ++i)
                if (lbls[i]) lbls[i]->SetText("+" + std::to_string(250 + 10 * i) + "%");
        }
        if (pulsing_ != 5) Pulse(5);
        return;
    }
    // For example, 137 % falls in the band from 100, with labels +100% to +150%. Then r is 0.74
    // and the step 3, so the +130% label pulses.
    const float start = static_cast<float>(TruncToInt(b / 50) * 50);
    if (start != savedStartValue) {
        savedStartValue = start;
        for (int i = 0; i < 6; ++i)
            if (lbls[i]) lbls[i]->SetText(Format("+{0:0}%", start + 10.0f * static_cast<float>(i)));
    }
    const float r = (b - start) / 50;
    const float a = static_cast<float>(TruncToInt(r / 0.2f));
    if (a != savedChild) {
        savedChild = a;
        Pulse(static_cast<int>(a));
    }
    const float target = customRemap.GetValue(r);
    if (!fill) return;
    // Each frame covers a twentieth of what remains: from 0 towards 1 the bar goes to 0.05, then
    // 0.0975.
    fill->SetFillAmount(smooth ? fill->fillAmount + (target - fill->fillAmount) * kSmoothing
                               : target);
}

}  // namespace crashlab
