#include "ui/RewardScreensBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/DailyRewardBuilder.h"
#include "ui/MenuSceneBuilder.h"
#include "ui/OnlineBonusBuilder.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/RewardScreenParts.h"
#include "ui/RewardWheelBuilder.h"
#include "ui/SeasonPanelBuilder.h"
#include "ui/UIDailyReward.h"
#include "ui/UIMenu.h"
#include "ui/UIOnlineBonus.h"

namespace crashlab {

using namespace style;

void BuildRewardScreens(Transform* root, UIMenu& menu) {
    // The screens hide the main menu page while they are up.
    GameObject* page = menu._group.get();
    UIDailyReward* daily = BuildDailyReward(root, page);
    BuildRewardWheel(root, page);
    UIOnlineBonus* bonus = BuildOnlineBonus(root, page);
    BuildSeasonPanel(root, page);

    struct Entry {
        const char* name;
        const char* textKey;
        Color color;
        void (*open)();
    };
    const Entry entries[] = {
        {"BtnDaily", "menu_daily", kBlue, OpenDailyReward},
        {"BtnWheel", "menu_wheel", kOrange, OpenRewardWheel},
        {"BtnBonus", "menu_bonus", kGreen, OpenOnlineBonus},
        {"BtnEvent", "menu_event", Color::FromRGBA8(0x7B, 0x4B, 0x9D), OpenSeasonPanel},
    };
    for (const Entry& e : entries) {
        void (*open)() = e.open;
        UIButton* button =
            AddMenuSideButton(menu, MenuSide::Left, e.name, e.textKey, e.color, [open] { open(); });
        if (button && open == OpenOnlineBonus) bonus->lblMenuButton = ButtonLabel(button);
    }
    daily->openWhenClaimable = true;
}

}  // namespace crashlab
