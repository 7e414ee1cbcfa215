#include "ui/RewardScreensBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/DailyRewardBuilder.h"
#include "ui/OnlineBonusBuilder.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/RewardScreenParts.h"
#include "ui/RewardWheelBuilder.h"
#include "ui/SeasonPanelBuilder.h"
#include "ui/UIDailyReward.h"
#include "ui/UIOnlineBonus.h"

namespace crashlab {

using namespace style;

void BuildRewardScreens(Transform* root, UISprite* menuPanel) {
    GameObject* menu = menuPanel->gameObject();
    UIDailyReward* daily = BuildDailyReward(root, menu);
    BuildRewardWheel(root, menu);
    UIOnlineBonus* bonus = BuildOnlineBonus(root, menu);
    BuildSeasonPanel(root, menu);

    // One row above the menu panel, hidden with it while a screen is up.
    struct Entry {
        const char* name;
        const char* text;
        Color color;
        void (*open)();
    };
    const Entry entries[] = {
        {"BtnDaily", "DAILY", kBlue, OpenDailyReward},
        {"BtnWheel", "WHEEL", kOrange, OpenRewardWheel},
        {"BtnBonus", "BONUS", kGreen, OpenOnlineBonus},
        {"BtnEvent", "EVENT", Color::FromRGBA8(0x7B, 0x4B, 0x9D), OpenSeasonPanel},
    };
    constexpr float kWidth = 160;
    constexpr float kGap = 14;
    const float y = menuPanel->height / 2 + 56;
    float x = -1.5f * (kWidth + kGap);
    for (const Entry& e : entries) {
        void (*open)() = e.open;
        UIButton* button = rewards::DepthButton(
            &menuPanel->transform(), e.name, e.text, kWidth, 64, e.color, [open] { open(); },
            menuPanel->depth + 1, 26);
        rewards::Move(button->transform(), x, y);
        if (open == OpenOnlineBonus) bonus->lblMenuButton = ButtonLabel(button);
        x += kWidth + kGap;
    }
    daily->openWhenClaimable = true;
}

}  // namespace crashlab
