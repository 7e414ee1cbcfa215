#include "ui/RewardWheelBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/ActiveTween.h"
#include "ui/PopupUI.h"
#include "ui/RewardScreenParts.h"
#include "ui/UISpin.h"

namespace crashlab {

using namespace style;
using rewards::DepthButton;
using rewards::DepthLabel;
using rewards::Move;

namespace {

constexpr int kDepth = 20;
constexpr float kWheelSize = 440;

// The slices clockwise from twelve o'clock: what each pays and its share of 100 draws.
struct Slice {
    int32_t amount;
    int32_t threshold;
    const char* text;
    Color color;
};
constexpr Slice kSlices[] = {
    {100, 0, "100", Color::FromRGBA8(0xE3, 0x71, 0x15)},
    {-1, 20, "DOLL", Color::FromRGBA8(0x45, 0x7B, 0x9D)},
    {250, 30, "250", Color::FromRGBA8(0x32, 0xBB, 0x8F)},
    {0, 48, "MISS", Color::FromRGBA8(0x8D, 0x93, 0xA6)},
    {500, 58, "500", Color::FromRGBA8(0xE3, 0x71, 0x15)},
    {-2, 76, "RIDE", Color::FromRGBA8(0x45, 0x7B, 0x9D)},
    {1000, 82, "1000", Color::FromRGBA8(0x32, 0xBB, 0x8F)},
    {-4, 92, "KIT", Color::FromRGBA8(0xE6, 0x39, 0x46)},
};
constexpr int kSliceCount = static_cast<int>(std::size(kSlices));

// A point on the wheel at `radius`, `degrees` clockwise from twelve o'clock.
Vector3 OnWheel(float degrees, float radius) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(a) * radius, std::cos(a) * radius, 0};
}

void BuildWheel(Transform* parent, UISpin* spin) {
    GameObject* wheel = GameObject::Create("Wheel", parent);
    spin->Wheel = wheel;
    auto* rim = GameObject::Create("Rim", &wheel->transform())->AddComponent<UISprite>();
    rim->color = Color::FromRGBA8(0x1B, 0x1D, 0x2E);
    rim->cornerRadius = kWheelSize / 2 + 16;
    rim->SetSize(kWheelSize + 32, kWheelSize + 32);
    rim->depth = kDepth + 1;
    const float share = 360.0f / static_cast<float>(kSliceCount);
    // Each slice is drawn as a dial swept to its far edge, the widest first, so the next one
    // covers all but its own band.
    for (int i = kSliceCount - 1; i >= 0; --i) {
        auto* slice = GameObject::Create("Slice" + std::to_string(i), &wheel->transform())
                          ->AddComponent<UIFilledSprite>();
        slice->color = kSlices[i].color;
        slice->cornerRadius = kWheelSize / 2;
        slice->SetSize(kWheelSize, kWheelSize);
        slice->fillDirection = UIFillDirection::Radial360;
        slice->fillAmount = static_cast<float>(i + 1) / static_cast<float>(kSliceCount);
        slice->depth = kDepth + 2;
    }
    for (int i = 0; i < kSliceCount; ++i) {
        const float middle = share * (static_cast<float>(i) + 0.5f);
        GameObject* marker = GameObject::Create("Prize" + std::to_string(i), &wheel->transform());
        marker->transform().SetLocalPosition(OnWheel(middle, 150));
        spin->prizePosition.emplace_back(marker);
        DepthLabel(&marker->transform(), "Text", kSlices[i].text, 26, kLightText, kDepth + 4, 110,
                   true);
        auto* lamp = GameObject::Create("Lamp" + std::to_string(i), &wheel->transform())
                         ->AddComponent<UISprite>();
        lamp->color = Color::FromRGBA8(0xFF, 0xE0, 0x66);
        lamp->outlineWidth = 3;
        lamp->outlineColor = Color::FromRGBA8(0xFF, 0xFF, 0xFF);
        lamp->cornerRadius = 14;
        lamp->SetSize(28, 28);
        lamp->depth = kDepth + 5;
        lamp->transform().SetLocalPosition(OnWheel(middle, kWheelSize / 2 + 2));
        spin->anhSang.emplace_back(lamp->gameObject());
        spin->prizeAmount.push_back(kSlices[i].amount);
        spin->prizeSeed.push_back(kSlices[i].threshold);
    }
    auto* hub = GameObject::Create("Hub", &wheel->transform())->AddComponent<UISprite>();
    hub->color = kCard;
    hub->outlineWidth = 4;
    hub->outlineColor = Darker(kCard, 0.6f);
    hub->cornerRadius = 36;
    hub->SetSize(72, 72);
    hub->depth = kDepth + 6;
    // The pointer stands over the rim at twelve o'clock.
    auto* pointer = GameObject::Create("Pointer", parent)->AddComponent<UISprite>();
    pointer->color = kRed;
    pointer->outlineWidth = 3;
    pointer->outlineColor = Darker(kRed, 0.6f);
    pointer->cornerRadius = 6;
    pointer->SetSize(22, 70);
    pointer->depth = kDepth + 7;
    pointer->transform().SetLocalPosition({0, kWheelSize / 2 + 10, 0});
    spin->toPointerDirection = {0, 1, 0};
}

void BuildPrizePopup(Transform* parent, UISpin* spin) {
    Ref<UISpin> self = spin;
    GameObject* holder = GameObject::Create("PrizePopupUI", parent);
    auto* popupUI = holder->AddComponent<PopupUI>();
    GameObject* content = GameObject::Create("Content", &holder->transform());
    popupUI->_group = content;
    spin->prizePopup = popupUI;
    // A veil over the page: a touch on it closes the pop-up.
    auto* veil = GameObject::Create("Veil", &content->transform())->AddComponent<UISprite>();
    veil->color = Color{0, 0, 0, 0.45f};
    veil->SetSize(4000, 4000);
    veil->depth = kDepth + 19;
    Ref<PopupUI> mask = popupUI;
    veil->gameObject()->AddComponent<UIButton>()->Bind([mask] {
        if (mask) mask->ClickMask();
    });
    UISprite* popup = Panel(&content->transform(), "PrizePopup", 520, 360);
    popup->depth = kDepth + 20;
    popup->color.a = 1;  // the wheel's texts must not show through
    popup->outlineWidth = 3;
    popup->outlineColor = kOrange;
    spin->prizePanel = content;
    auto* entrance = popup->gameObject()->AddComponent<TweenScale>();
    entrance->from = {0.8f, 0.8f, 1};
    entrance->to = {1, 1, 1};
    entrance->duration = 0.25f;
    popup->gameObject()->AddComponent<ActiveTween>()->time = 0.25f;
    Transform* p = &popup->transform();
    UILabel* title = DepthLabel(p, "Title", "YOU WON", 36, kLightText, kDepth + 21, 440, true);
    title->Place(UIAnchor::Top, {0, -20});

    GameObject* coins = GameObject::Create("CoinGroup", p);
    spin->coinGroup = coins;
    spin->lblCoin =
        DepthLabel(&coins->transform(), "lblCoin", "", 56, kOrange, kDepth + 21, 400, true);
    Move(spin->lblCoin->transform(), 0, 20);
    DepthLabel(&coins->transform(), "Unit", "coins", 26, kLightText, kDepth + 21, 300)
        ->transform()
        .SetLocalPosition({0, -36, 0});

    GameObject* item = GameObject::Create("ItemGroup", p);
    spin->itemGroup = item;
    auto* icon = GameObject::Create("Icon", &item->transform())->AddComponent<UISprite>();
    icon->SetSize(120, 120);
    icon->depth = kDepth + 21;
    Move(icon->transform(), 0, 30);
    spin->itemIcon = icon;
    spin->lblItemName =
        DepthLabel(&item->transform(), "lblItemName", "", 28, kLightText, kDepth + 21, 440, true);
    Move(spin->lblItemName->transform(), 0, -58);

    GameObject* nothing = GameObject::Create("NothingGroup", p);
    spin->nothingGroup = nothing;
    DepthLabel(&nothing->transform(), "Text", "Nothing this time. Spin again!", 28, kLightText,
               kDepth + 21, 440, true);

    UIButton* ok = DepthButton(
        p, "BtnOk", "OK", 200, 64, kGreen,
        [self] {
            if (self) self->ClosePrize();
        },
        kDepth + 21);
    ok->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {0, 20});
}

}  // namespace

UISpin* BuildRewardWheel(Transform* root, GameObject* menuPanel) {
    BuildScope scope;
    GameObject* holder = rewards::Holder(root, "UISpin");
    UISprite* page = rewards::Page(holder, "RewardWheelPage", "REWARD WHEEL", 1100, 568, kDepth);
    auto* spin = holder->AddComponent<UISpin>();
    spin->_group = page->gameObject();
    spin->PanelSpin = page->gameObject();
    spin->panelMenu = menuPanel;
    Transform* p = &page->transform();
    Ref<UISpin> self = spin;

    GameObject* wheelArea = GameObject::Create("WheelArea", p);
    BuildWheel(&wheelArea->transform(), spin);
    GameObject* controls = GameObject::Create("Controls", p);
    Transform* c = &controls->transform();
    spin->lblSpinsLeft =
        DepthLabel(c, "lblSpinsLeft", "", kNumberSize, kOrange, kDepth + 1, 380, true);
    Move(spin->lblSpinsLeft->transform(), 0, 110);
    spin->btnSpin = DepthButton(
        c, "BtnSpin", "SPIN", 300, 80, kGreen,
        [self] {
            if (self) self->SpinNormal();
        },
        kDepth + 1, 34);
    Move(spin->btnSpin->transform(), 0, 20);
    spin->btnSpinAdvert = DepthButton(
        c, "BtnSpinAd", "SPIN (AD)", 300, 72, kOrange,
        [self] {
            if (self) self->WatchVideoFreeSpin();
        },
        kDepth + 1, 28);
    Move(spin->btnSpinAdvert->transform(), 0, -80);
    DepthLabel(c, "Hint", "A new day's reward gives a free spin", 20, kLightText, kDepth + 1, 380)
        ->transform()
        .SetLocalPosition({0, -150, 0});
    spin->btnBack = DepthButton(
        p, "Back", "Back", 160, 64, kGrey,
        [self] {
            if (self) self->ClickBack();
        },
        kDepth + 1);
    spin->btnBack->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    BuildPrizePopup(p, spin);

    rewards::FollowShape(holder, root, [=](bool tall) {
        // The controls sit beside the wheel in a wide window and below it in a tall one.
        rewards::SizePage(page, tall ? 690 : 1100, tall ? 1100 : 568, tall);
        Move(wheelArea->transform(), tall ? 0 : -230, tall ? 180 : -20);
        Move(controls->transform(), tall ? 0 : 300, tall ? -280 : 0);
    });
    page->gameObject()->SetActive(false);
    return spin;
}

void OpenRewardWheel() {
    if (UISpin* spin = UISpin::Instance()) spin->Open();
}

}  // namespace crashlab
