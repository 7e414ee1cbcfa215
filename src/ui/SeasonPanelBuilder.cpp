/*
 * Builds the seasonal panel's widgets in code and hands them to the PanelHalloweenUI component,
 * which fills in their texts and state. The widgets are made first, mostly without positions; one
 * shape rule, registered once they exist, then sizes and places them for a wide or a tall window.
 * Clicks go from the buttons to the row, prize or panel component they belong to. The page is
 * hidden at the end of the build, and OpenSeasonPanel later asks the panel to open.
 */
#include "ui/SeasonPanelBuilder.h"

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/ActiveTween.h"
#include "ui/HalloweenMissionPrizeUI.h"
#include "ui/HalloweenMissionUI.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/RewardScreenParts.h"

namespace crashlab {

using namespace style;
using rewards::DepthButton;
using rewards::DepthLabel;
using rewards::Move;

namespace {

// The base of the panel's drawing order: the page takes this depth and its parts add 1 to 6, so a
// part meant to cover another needs the larger offset.
constexpr int kDepth = 20;
constexpr int kRows = 4;
constexpr float kPrizeTile = 90;
// The milestone prizes, the first always released (content).
constexpr std::array<const char*, PanelHalloweenUI::kPrizes> kPrizeKeys = {
    "KIT5", "VEHICLE4", "DOLL1", "VEHICLE9", "DOLL3"};

// Builds one mission card and gives its component the description, tick and button to work with.
// The card size here is only a start: the shape rule in BuildSeasonPanel makes it 1140 by 64 in a
// wide window and 660 by 104 in a tall one.
HalloweenMissionUI* MakeRow(Transform* parent, int index) {
    UISprite* card = Card(parent, "Mission" + std::to_string(index), 1080, 72);
    card->depth = kDepth + 2;
    auto* row = card->gameObject()->AddComponent<HalloweenMissionUI>();
    Transform* c = &card->transform();
    row->lblDescription =
        DepthLabel(c, "Description", "", kBodySize, kDarkText, kDepth + 3, 780, true);
    row->lblDescription->alignment = UITextAlign::Left;
    row->lblDescription->Place(UIAnchor::Left, {20, 0});
    // The tick and the collect button take up the same right end of the card at the same depth, so
    // only one of them should show at a time.
    UILabel* tick = DepthLabel(c, "Tick", "DONE", kBodySize, kGreen, kDepth + 3, 160, true);
    tick->Place(UIAnchor::Right, {-24, 0});
    row->tick = tick->gameObject();
    // The click handler keeps a Ref and tests it at each click, so an empty one makes the click do
    // nothing.
    Ref<HalloweenMissionUI> self = row;
    UIButton* collect = DepthButton(
        c, "Collect", "COLLECT", 180, 56, kGreen,
        [self] {
            if (self) self->ClickCollect();
        },
        kDepth + 3, 22);
    collect->GetComponent<UISprite>()->Place(UIAnchor::Right, {-6, 0});
    row->btnCollect = collect->gameObject();
    return row;
}

HalloweenMissionPrizeUI* MakePrize(Transform* parent, int index) {
    UISprite* tile = Card(parent, "Prize" + std::to_string(index), kPrizeTile, kPrizeTile);
    tile->depth = kDepth + 3;
    auto* frame = GameObject::Create("Collectable", &tile->transform())->AddComponent<UISprite>();
    // An orange ring around the tile: the frame stands behind it.
    frame->color = kOrange;
    frame->cornerRadius = 14;
    // 102 against the tile's 90 leaves a ring 6 units wide on each side.
    frame->SetSize(kPrizeTile + 12, kPrizeTile + 12);
    frame->depth = kDepth + 2;
    // The frame and the picture don't take clicks themselves; the button sits on the tile.
    frame->raycastTarget = false;
    auto* pulse = frame->gameObject()->AddComponent<TweenScale>();
    pulse->from = {1, 1, 1};
    pulse->to = {1.06f, 1.06f, 1};
    pulse->duration = 0.7f;
    pulse->style = TweenStyle::PingPong;
    auto* picture = GameObject::Create("Item", &tile->transform())->AddComponent<UISprite>();
    picture->SetSize(80, 80);
    picture->depth = kDepth + 4;
    picture->raycastTarget = false;
    UILabel* tick =
        DepthLabel(&tile->transform(), "Tick", "TAKEN", 20, kGreen, kDepth + 6, 100, true);
    tick->Place(UIAnchor::Bottom, {0, 2});
    auto* prize = tile->gameObject()->AddComponent<HalloweenMissionPrizeUI>();
    // The index picks the key, so prizes must be made in milestone order.
    prize->PrizeKey = kPrizeKeys[static_cast<size_t>(index)];
    prize->pictureSize = 72;
    prize->sprItem = picture;
    prize->tick = tick->gameObject();
    prize->collectable = frame->gameObject();
    Ref<HalloweenMissionPrizeUI> self = prize;
    tile->gameObject()->AddComponent<UIButton>()->Bind([self] {
        if (self) self->ClickCollect();
    });
    return prize;
}

}  // namespace

PanelHalloweenUI* BuildSeasonPanel(Transform* root, GameObject* menuPanel) {
    BuildScope scope;
    GameObject* holder = rewards::Holder(root, "PanelHalloweenUI");
    // The size given here is the wide one; the shape rule resizes the page for a tall window.
    UISprite* page = rewards::Page(holder, "SeasonPage", "SEASON EVENT", 1180, 568, kDepth);
    auto* panel = holder->AddComponent<PanelHalloweenUI>();
    panel->panel = page->gameObject();
    panel->panelMenu = menuPanel;
    page->gameObject()->AddComponent<TweenScale>()->from = {0.9f, 0.9f, 1};
    page->gameObject()->AddComponent<ActiveTween>()->time = 0.25f;
    Transform* p = &page->transform();
    Ref<PanelHalloweenUI> self = panel;

    panel->lblDay = DepthLabel(p, "lblDay", "", kBodySize, kLightText, kDepth + 1, 300, true);
    UILabel* endsIn = DepthLabel(p, "EndsIn", "Day ends in", 22, kLightText, kDepth + 1, 200);
    panel->lblCountdown =
        DepthLabel(p, "lblCountdown", "", kNumberSize, kOrange, kDepth + 1, 180, true);
    std::array<HalloweenMissionUI*, kRows> rows{};
    for (int i = 0; i < kRows; ++i) {
        rows[static_cast<size_t>(i)] = MakeRow(p, i);
        panel->_missionUis.emplace_back(rows[static_cast<size_t>(i)]);
    }
    GameObject* barArea = GameObject::Create("Bar", p);
    Transform* b = &barArea->transform();
    auto* track = GameObject::Create("Track", b)->AddComponent<UISprite>();
    track->color = Color{1, 1, 1, 0.18f};
    track->cornerRadius = 12;
    track->depth = kDepth + 2;
    auto* fill = GameObject::Create("Fill", &track->transform())->AddComponent<UISprite>();
    fill->color = kGreen;
    fill->cornerRadius = 12;
    // Anchored at the track's left end with zero width, so the fill grows to the right. Its full
    // length is maxWidthProgressBar, which the shape rule keeps equal to the track's width.
    fill->Place(UIAnchor::Left, {0, 0});
    fill->SetSize(0, 24);
    fill->depth = kDepth + 3;
    panel->sprProgress = fill;
    panel->lblExp = DepthLabel(p, "lblExp", "", kNumberSize, kGreen, kDepth + 1, 260, true);
    std::array<UISprite*, PanelHalloweenUI::kPrizes> seeds{};
    std::array<UILabel*, PanelHalloweenUI::kPrizes> milestoneLabels{};
    std::array<HalloweenMissionPrizeUI*, PanelHalloweenUI::kPrizes> prizes{};
    for (int i = 0; i < PanelHalloweenUI::kPrizes; ++i) {
        const size_t k = static_cast<size_t>(i);
        auto* notch = GameObject::Create("Notch" + std::to_string(i), b)->AddComponent<UISprite>();
        notch->color = Color::FromRGBA8(0x55, 0x5A, 0x70);
        notch->cornerRadius = 16;
        notch->SetSize(32, 32);
        notch->depth = kDepth + 4;
        auto* seed = GameObject::Create("Seed", &notch->transform())->AddComponent<UISprite>();
        seed->color = Color::FromRGBA8(0xF4, 0xC1, 0x3C);
        seed->cornerRadius = 12;
        seed->SetSize(24, 24);
        seed->depth = kDepth + 5;
        // The two lists named seeds differ: the local one holds the notches, which the shape rule
        // moves, while the panel's holds the inner seeds. An inner seed is a child of its notch
        // and moves along with it.
        seeds[k] = notch;
        panel->seeds.emplace_back(seed->gameObject());
        // The cast drops any fraction, so the milestone shows as a whole number.
        milestoneLabels[k] = DepthLabel(b, "Milestone" + std::to_string(i),
                                        std::to_string(static_cast<int>(panel->_mileStones[k])), 20,
                                        kLightText, kDepth + 1, 120);
        panel->lblMilestones.emplace_back(milestoneLabels[k]);
        prizes[k] = MakePrize(b, i);
        panel->_halloweenMissionPrize[k] = prizes[k];
    }
    UIButton* close = DepthButton(
        p, "Close", "Back", 160, 64, kGrey,
        [self] {
            if (self) self->ClickClose();
        },
        kDepth + 1);
    close->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});

    // The rule copies the pointers and arrays it uses, because it runs again on later shape
    // changes, when this function's locals are gone. It is registered after the panel's fields are
    // filled, since it reads them.
    rewards::FollowShape(holder, root, [=](bool tall) {
        // The rows and the bar shrink to a tall window's 720 units; the prizes stay in one row.
        const float width = tall ? 700 : 1180;
        rewards::SizePage(page, width, tall ? 1100 : 568, tall);
        const float bar = tall ? 560 : 992;
        panel->maxWidthProgressBar = static_cast<int32_t>(bar);
        // Half the page height, 568 / 2 or 1100 / 2, so the offsets below count down from the
        // page's top edge.
        const float top = tall ? 550 : 284;
        // The day, the experience and the countdown share one line under the title.
        // (In a tall window the countdown takes a second line.)
        Move(panel->lblDay->transform(), tall ? -150 : -400, top - 100);
        Move(panel->lblExp->transform(), tall ? 150 : 0, top - 100);
        Move(endsIn->transform(), tall ? -80 : 310, top - (tall ? 150 : 100));
        Move(panel->lblCountdown->transform(), tall ? 90 : 470, top - (tall ? 150 : 100));
        for (int i = 0; i < kRows; ++i) {
            HalloweenMissionUI* row = rows[static_cast<size_t>(i)];
            auto* card = row->GetComponent<UISprite>();
            card->SetSize(width - 40, tall ? 104 : 64);
            row->lblDescription->SetSize(tall ? 440 : 780, tall ? 90 : 36);
            row->lblDescription->wrap = tall;
            // In a wide window the rows stand at 124, 58, -8 and -74, with 2 units between cards
            // 64 high. In a tall one they stand at 300, 182, 64 and -54, with 14 units between
            // cards 104 high. The last card ends at -106 in both, above the bar at -135 or -180; a
            // fifth row would run into it.
            Move(row->transform(), 0, top - (tall ? 250 : 160) - (tall ? 118.0f : 66.0f) * i);
        }
        Move(barArea->transform(), 0, tall ? -180 : -135);
        track->SetSize(bar, 24);
        for (int i = 0; i < PanelHalloweenUI::kPrizes; ++i) {
            const size_t k = static_cast<size_t>(i);
            // Spreads the milestones evenly from one end of the bar to the other: x is -496, -248,
            // 0, 248 and 496 for a bar of 992, and -280 to 280 in steps of 140 for one of 560. The
            // quarter step suits five prizes and has to change if kPrizes does.
            const float x = -bar / 2 + bar * 0.25f * static_cast<float>(i);
            Move(seeds[k]->transform(), x, 0);
            Move(milestoneLabels[k]->transform(), x, -28);
            Move(prizes[k]->transform(), x, -92);
        }
        // Called last so that the panel works from the new bar width and row sizes.
        panel->UpdateMission();
    });
    // Only the page is hidden; the holder, which carries the panel component, is left as it is.
    page->gameObject()->SetActive(false);
    return panel;
}

void OpenSeasonPanel() {
    if (PanelHalloweenUI* panel = PanelHalloweenUI::Instance()) panel->Open();
}

}  // namespace crashlab
