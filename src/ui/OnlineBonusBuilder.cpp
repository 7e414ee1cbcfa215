/*
 * Builds the online bonus page and connects its buttons to a UIOnlineBonus component. The
 * component sits on the holder and the page is a separate object below it, so the page can be
 * switched off without switching off the screen's own object. The page is hidden at the end of
 * building and OpenOnlineBonus asks the screen to show it.
 */
#include "ui/OnlineBonusBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/RewardScreenParts.h"
#include "ui/UIOnlineBonus.h"

namespace crashlab {

using namespace style;
using rewards::DepthButton;
using rewards::DepthLabel;
using rewards::Move;

namespace {
// Depth of the page; the labels and buttons on it use one more so that they draw above it.
constexpr int kDepth = 20;
}  // namespace

UIOnlineBonus* BuildOnlineBonus(Transform* root, GameObject* menuPanel) {
    BuildScope scope;
    GameObject* holder = rewards::Holder(root, "UIOnlineBonus");
    // 690 units across fits both a wide and a tall window.
    UISprite* page = rewards::Page(holder, "OnlineBonusPage", "ONLINE BONUS", 690, 480, kDepth);
    auto* screen = holder->AddComponent<UIOnlineBonus>();
    screen->_group = page->gameObject();
    screen->panelOnlineBonus = page->gameObject();
    screen->panelMenu = menuPanel;
    Transform* p = &page->transform();
    // The button handlers outlive this function, so they hold a Ref and test it before each call.
    Ref<UIOnlineBonus> self = screen;

    screen->lblTime = DepthLabel(p, "lblTime", "", 44, kGreen, kDepth + 1, 560, true);
    Move(screen->lblTime->transform(), 0, 110);
    // Swells the time label by 8 percent in 0.6 seconds and back again. It starts disabled and is
    // handed to the screen as timeAttention.
    auto* attention = screen->lblTime->gameObject()->AddComponent<TweenScale>();
    attention->from = {1, 1, 1};
    attention->to = {1.08f, 1.08f, 1};
    attention->duration = 0.6f;
    attention->style = TweenStyle::PingPong;
    attention->SetEnabled(false);
    screen->timeAttention = attention;
    screen->lblAmount =
        DepthLabel(p, "lblAmount", "", kNumberSize + 6, kOrange, kDepth + 1, 560, true);
    Move(screen->lblAmount->transform(), 0, 20);
    // The five minutes are fixed text, so a change to the gift interval needs a change here too.
    DepthLabel(p, "Hint", "A new gift is ready every 5 minutes of play", 22, kLightText, kDepth + 1,
               600)
        ->transform()
        .SetLocalPosition({0, -45, 0});
    screen->btnTake = DepthButton(
        p, "BtnTake", "TAKE", 280, 72, kGreen,
        [self] {
            if (self) self->TakeReward();
        },
        kDepth + 1, 28);
    // Centres at -155 and 155 with a width of 280 leave a gap of 30 between the two buttons and
    // keep both within the page's 690.
    Move(screen->btnTake->transform(), -155, -150);
    screen->btnTakeX2 = DepthButton(
        p, "BtnTakeX2", "TAKE x2 (AD)", 280, 72, kOrange,
        [self] {
            if (self) self->TakeRewardx2();
        },
        kDepth + 1, 28);
    Move(screen->btnTakeX2->transform(), 155, -150);
    UIButton* back = DepthButton(
        p, "Back", "Back", 140, 64, kGrey,
        [self] {
            if (self) self->Close();
        },
        kDepth + 1);
    // Anchored to the corner, so unlike the moved widgets it does not depend on the page's size.
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    page->gameObject()->SetActive(false);
    return screen;
}

void OpenOnlineBonus() {
    if (UIOnlineBonus* screen = UIOnlineBonus::Instance()) screen->Open();
}

}  // namespace crashlab
