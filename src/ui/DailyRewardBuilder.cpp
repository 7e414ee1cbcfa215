/*
 * Builds the daily reward page with its day tiles and buttons, and wires them to the UIDailyReward
 * component. Clicks on a tile go to its LoginItem, while the claim, double claim and back buttons
 * call the screen directly. The widgets are created first without final positions; a layout
 * callback then places them for a wide or a tall window. The page is left inactive, and
 * OpenDailyReward brings it up through the screen's singleton.
 */
#include "ui/DailyRewardBuilder.h"

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/DailyReward.h"
#include "ui/LoginItem.h"
#include "ui/RewardScreenParts.h"
#include "ui/UIDailyReward.h"

namespace crashlab {

using namespace style;
using rewards::DepthButton;
using rewards::DepthLabel;
using rewards::Move;

namespace {

constexpr int kDepth = 20;
constexpr float kTileWidth = 130;
constexpr float kTileHeight = 170;

// The day counts from 0 and goes only into the object's name, so day 0 makes "Day1". Both labels
// start empty.
LoginItem* MakeTile(Transform* parent, int day, UIDailyReward* owner) {
    UISprite* card = Card(parent, "Day" + std::to_string(day + 1), kTileWidth, kTileHeight);
    card->depth = kDepth + 2;
    auto* tile = card->gameObject()->AddComponent<LoginItem>();
    tile->background = card;
    tile->owner = owner;
    tile->lblDay = DepthLabel(&card->transform(), "lblDay", "", 22, kDarkText, kDepth + 3,
                              kTileWidth - 12, true);
    tile->lblDay->Place(UIAnchor::Top, {0, -14});
    auto* coin = GameObject::Create("Coin", &card->transform())->AddComponent<UISprite>();
    coin->color = Color::FromRGBA8(0xF4, 0xC1, 0x3C);
    coin->outlineWidth = 3;
    coin->outlineColor = Darker(coin->color, 0.7f);
    // Half of the 44 unit side, which rounds the square into a disc.
    coin->cornerRadius = 22;
    coin->SetSize(44, 44);
    coin->depth = kDepth + 3;
    Move(coin->transform(), 0, 4);
    tile->lblCoin = DepthLabel(&card->transform(), "lblCoin", "", kNumberSize, kOrange, kDepth + 3,
                               kTileWidth - 12, true);
    tile->lblCoin->Place(UIAnchor::Bottom, {0, 14});
    Ref<LoginItem> self = tile;
    card->gameObject()->AddComponent<UIButton>()->Bind([self] {
        if (self) self->Click();
    });
    return tile;
}

}  // namespace

UIDailyReward* BuildDailyReward(Transform* root, GameObject* menuPanel) {
    BuildScope scope;  // the fields are in place before the screen checks the day
    GameObject* holder = rewards::Holder(root, "UIDailyReward");
    UISprite* page = rewards::Page(holder, "DailyRewardPage", "DAILY REWARD", 1040, 560, kDepth);
    auto* screen = holder->AddComponent<UIDailyReward>();
    screen->_group = page->gameObject();
    screen->loginRewardPanel = page->gameObject();
    screen->panelMenu = menuPanel;
    Transform* p = &page->transform();
    Ref<UIDailyReward> self = screen;

    screen->lblStatus = DepthLabel(p, "lblStatus", "", 28, kLightText, kDepth + 1, 900, true);
    std::array<LoginItem*, kDailyRewardDays> tiles{};
    // Tiles are added in day order, so index 0 in both the array and the screen's list is the
    // first day.
    for (int i = 0; i < kDailyRewardDays; ++i) {
        tiles[static_cast<size_t>(i)] = MakeTile(p, i, screen);
        screen->listLoginItem.emplace_back(tiles[static_cast<size_t>(i)]);
    }
    UIButton* claim = DepthButton(
        p, "BtnClaim", "CLAIM", 280, 72, kGreen,
        [self] {
            if (self) self->CollectReward();
        },
        kDepth + 1, 28);
    UIButton* twice = DepthButton(
        p, "BtnClaimX2", "CLAIM x2 (AD)", 280, 72, kOrange,
        [self] {
            if (self) self->CollectX2Reward();
        },
        kDepth + 1, 28);
    screen->btnClaim = claim;
    screen->btnClaimX2 = twice;
    UIButton* back = DepthButton(
        p, "Back", "Back", 160, 64, kGrey,
        [self] {
            if (self) self->Close();
        },
        kDepth + 1);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});

    // Captures by value, so the callback has its own copy of the tile array and does not refer to
    // this function's locals after it returns.
    rewards::FollowShape(holder, root, [=](bool tall) {
        // Seven tiles in a row in a wide window; four over three in a tall one.
        rewards::SizePage(page, tall ? 690 : 1040, tall ? 760 : 560, tall);
        Move(screen->lblStatus->transform(), 0, tall ? 240 : 150);
        for (int i = 0; i < kDailyRewardDays; ++i) {
            // Wide: tiles 130 across stand 140 apart from -420 to 420, which leaves gaps of 10.
            // Tall: indices 0 to 3 stand at -240, -80, 80 and 240, and indices 4 to 6 at -160, 0
            // and 160, which centres the shorter row.
            const float x = tall ? (i < 4 ? -240.0f + 160.0f * static_cast<float>(i)
                                          : -160.0f + 160.0f * static_cast<float>(i - 4))
                                 : -420.0f + 140.0f * static_cast<float>(i);
            // The tall rows are 190 apart for tiles 170 high, a gap of 20.
            const float y = tall ? (i < 4 ? 90.0f : -100.0f) : 0.0f;
            Move(tiles[static_cast<size_t>(i)]->transform(), x, y);
        }
        Move(claim->transform(), tall ? -155 : -160, tall ? -280 : -190);
        Move(twice->transform(), tall ? 155 : 160, tall ? -280 : -190);
    });
    // Only the page is switched off. The screen component sits on the holder, so it is not on the
    // object that gets hidden.
    page->gameObject()->SetActive(false);
    return screen;
}

void OpenDailyReward() {
    if (UIDailyReward* screen = UIDailyReward::Instance()) screen->Open();
}

}  // namespace crashlab
