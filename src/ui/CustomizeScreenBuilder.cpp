/*
 * Builds the screen where the player picks the sky, ground, elements and music, and shows it over
 * the given menu page. Each part is placed at fixed coordinates in one of four rows, and the parts
 * that change are stored in the UICustomColor component, whose methods the arrow and back buttons
 * call. Once the rows are complete, a layout step reads their positions back and works out a
 * second set for tall windows, so it has to run last. The finished screen stays under the root and
 * is found there again on the next opening.
 */
#include "ui/CustomizeScreenBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "services/ScreenStyle.h"
#include "ui/ScreenShapeLayout.h"
#include "ui/UICustomColor.h"

namespace crashlab {
namespace {

using namespace style;

constexpr float kPageWidth = 1180;
constexpr float kPageHeight = 660;
constexpr int kDepth = 10;
constexpr int kBands = 12;  // of a gradient preview
constexpr float kRowLeft = -400;
constexpr float kPreviewX = 40;
// Comes to 490. The name label is 180 wide, so it starts at 400, clear of the next arrow that ends
// at 340 + 36 = 376, and stops at 580, inside the half page of 590.
constexpr float kNameX = kPreviewX + 450;
constexpr float kRowYs[] = {170, 40, -90, -210};  // sky, ground, elements, music
// A tall window's root is 720 units across: the page narrows, each row's title and choice name
// stand above its controls, and the controls move to the middle.
constexpr float kTallPageWidth = 680;
constexpr float kTallPageHeight = 1040;
constexpr float kTallRowYs[] = {330, 110, -110, -330};
// In a wide window the arrows stand at -180 and 340, so their middle is 80; a shift of -80 puts
// them at -260 and 260.
constexpr float kTallControlsShift = -80;
constexpr float kTallCaptionRise = 72;

template <class F>
UIButton* Arrow(Transform* parent, std::string_view name, const char* text, Vector2 at,
                F&& onClick) {
    UIButton* button = Button(parent, name, text, 72, kButtonHeight, kBlue, 34);
    button->GetComponent<UISprite>()->depth = kDepth + 2;
    ButtonLabel(button)->depth = kDepth + 3;
    button->GetComponent<UISprite>()->Place(UIAnchor::Center, at);
    button->Bind(std::forward<F>(onClick));
    return button;
}

// The text doubles as the object's name, so a row called "Title" could be mistaken for the heading
// that AddShapeLayout looks up by that name.
UILabel* RowTitle(Transform* page, const char* text, float y) {
    UILabel* title = Label(page, text, text, 30, kLightText, true);
    title->SetSize(220, 44);
    title->Place(UIAnchor::Center, {kRowLeft, y});
    title->depth = kDepth + 1;
    return title;
}

// The layout step recognises this label by its x of kNameX; at another x it would be moved like a
// control.
UILabel* RowName(Transform* page, std::string_view name, float y) {
    UILabel* label = Label(page, name, "", kBodySize, kLightText);
    label->SetSize(180, 40);
    label->Place(UIAnchor::Center, {kNameX, y});
    label->depth = kDepth + 1;
    return label;
}

// A framed area of bands that shows a gradient, top band first.
UICustomColor::GradientPreview Gradient(Transform* parent, std::string_view name, Vector2 at,
                                        Vector2 size) {
    UISprite* frame = Card(parent, name, size.x + 8, size.y + 8);
    frame->Place(UIAnchor::Center, at);
    frame->depth = kDepth + 1;
    UICustomColor::GradientPreview preview;
    // A preview 96 high has bands of 8: the first is centred at 48 - 4 = 44 and the last at 48 -
    // 92 = -44.
    const float band = size.y / kBands;
    for (int i = 0; i < kBands; ++i) {
        auto* sprite = GameObject::Create("Band" + std::to_string(i), &frame->transform())
                           ->AddComponent<UISprite>();
        // Half a unit of extra height makes neighbouring bands overlap, so that no gap shows
        // between them.
        sprite->SetSize(size.x, band + 0.5f);
        sprite->Place(UIAnchor::Center, {0, size.y / 2 - band * (static_cast<float>(i) + 0.5f)});
        sprite->depth = kDepth + 2;
        preview.bands.emplace_back(sprite);
    }
    return preview;
}

UISprite* Swatch(Transform* parent, std::string_view name, Vector2 at, Vector2 size) {
    auto* sprite = GameObject::Create(std::string(name), parent)->AddComponent<UISprite>();
    sprite->cornerRadius = 10;
    sprite->outlineWidth = 3;
    sprite->outlineColor = Color{0.1f, 0.1f, 0.12f, 0.6f};
    sprite->SetSize(size.x, size.y);
    sprite->Place(UIAnchor::Center, at);
    sprite->depth = kDepth + 2;
    return sprite;
}

UITexture* Picture(Transform* parent, std::string_view name, Vector2 at, float size) {
    auto* texture = GameObject::Create(std::string(name), parent)->AddComponent<UITexture>();
    texture->SetSize(size, size);
    texture->Place(UIAnchor::Center, at);
    // One depth above a Swatch, so the picture shows in front of its backing.
    texture->depth = kDepth + 3;
    return texture;
}

// Lays the screen out again whenever the window turns between wide and tall. The wide places are
// the ones the builder gave; the tall ones are worked out from them row by row.
void AddShapeLayout(UISprite* page, Transform* root) {
    struct Placed {
        Ref<Transform> transform;
        Vector3 wide, tall;
    };
    std::vector<Placed> placed;
    // Only the page's direct children are recorded; the bands of a gradient hang under their frame
    // and move with it.
    for (Transform* child : page->transform().children()) {
        const Vector3 wide = child->localPosition();
        for (size_t row = 0; row < std::size(kRowYs); ++row) {
            // The y alone decides the row, with half a unit of slack for rounding. A control
            // placed off its row's y is not recorded and keeps its wide position in a tall window.
            if (std::fabs(wide.y - kRowYs[row]) > 0.5f) continue;
            // The left sky arrow at (-180, 170) gets the tall place (-260, 330). The captions are
            // told apart by x: the title "Sky" goes from (-400, 170) to (-150, 402), and the name
            // label from (490, 170) to (170, 402).
            Vector3 tall{wide.x + kTallControlsShift, kTallRowYs[row], wide.z};
            if (std::fabs(wide.x - kRowLeft) < 0.5f)
                tall = {-150, kTallRowYs[row] + kTallCaptionRise, wide.z};
            else if (std::fabs(wide.x - kNameX) < 0.5f)
                tall = {170, kTallRowYs[row] + kTallCaptionRise, wide.z};
            placed.push_back({child, wide, tall});
        }
    }
    auto* shape = page->gameObject()->AddComponent<ScreenShapeLayout>();
    shape->root = root->gameObject()->GetComponent<UIRoot>();
    Ref<UISprite> pageRef = page;
    Transform* titleAt = page->transform().Find("Title");
    Ref<UILabel> title = titleAt ? titleAt->gameObject()->GetComponent<UILabel>() : nullptr;
    // The list is captured by value because the callback outlives this function, and the
    // references are tested because a part may be gone by the time it runs.
    shape->Add([pageRef, placed, title](bool tall, const UIRect& rect) {
        if (!pageRef) return;
        if (title) title->SetSize(tall ? 300 : 700, 56);  // clear of the back button
        // A tall page takes the smaller of its design size and the room in the window: 720 by 1280
        // gives 680 by 1040, while a window 1100 high gives a page 910 high.
        pageRef->SetSize(tall ? std::min(kTallPageWidth, rect.width() - 16) : kPageWidth,
                         tall ? std::min(kTallPageHeight, rect.height() - 190) : kPageHeight);
        for (const Placed& p : placed)
            if (p.transform) p.transform->SetLocalPosition(tall ? p.tall : p.wide);
    });
    shape->Apply();
}

UICustomColor* Build(Transform* root, GameObject* menuPage) {
    UISprite* page = Panel(root, "CustomizeUI", kPageWidth, kPageHeight);
    page->depth = kDepth;
    Transform* p = &page->transform();
    UILabel* heading = Label(p, "Title", "LOOKS", 40, kLightText, true);
    heading->SetSize(700, 56);
    heading->Place(UIAnchor::Top, {0, -18});
    heading->depth = kDepth + 1;

    auto* screen = page->gameObject()->AddComponent<UICustomColor>();
    screen->group = page->gameObject();
    screen->menuPanel = menuPage;
    screen->musicSource = page->gameObject()->AddComponent<AudioSource>();
    Ref<UICustomColor> self = screen;
    // Turns a UICustomColor method into a click handler. The handler holds its own reference and
    // tests it, so a click does nothing once the screen is gone.
    auto call = [self](void (UICustomColor::*action)()) {
        return [self, action] {
            if (self) (self.get()->*action)();
        };
    };

    // Sky: a wide preview, and the small one a player compares it with.
    const float sky = kRowYs[0], ground = kRowYs[1], element = kRowYs[2], music = kRowYs[3];
    RowTitle(p, "Sky", sky);
    screen->previewBackground = Gradient(p, "SkyPreview", {kPreviewX, sky}, {300, 96});
    screen->chooseBackground = Gradient(p, "SkyChoice", {kPreviewX + 220, sky}, {60, 60});
    screen->lbBackground = RowName(p, "lbSky", sky);
    Arrow(p, "PrevSky", "<", {kPreviewX - 220, sky}, call(&UICustomColor::ClickPrevBackground));
    Arrow(p, "NextSky", ">", {kPreviewX + 300, sky}, call(&UICustomColor::ClickNextBackground));

    RowTitle(p, "Ground", ground);
    screen->previewGround = Swatch(p, "GroundPreview", {kPreviewX, ground}, {300, 70});
    screen->chooseGround = Swatch(p, "GroundChoice", {kPreviewX + 220, ground}, {60, 60});
    screen->lbGround = RowName(p, "lbGround", ground);
    Arrow(p, "PrevGround", "<", {kPreviewX - 220, ground}, call(&UICustomColor::ClickPrevGround));
    Arrow(p, "NextGround", ">", {kPreviewX + 300, ground}, call(&UICustomColor::ClickNextGround));

    RowTitle(p, "Elements", element);
    UISprite* backing = Swatch(p, "ElementBacking", {kPreviewX, element}, {300, 96});
    backing->color = Color::FromRGBA8(0x45, 0x7B, 0x9D);
    // The pictures stand at x -50, 40 and 130 with sizes 48, 60 and 72, so all three fit within
    // the 300 by 96 backing.
    for (int i = 0; i < 3; ++i)
        screen->previewElements.emplace_back(Picture(p, "ElementPreview" + std::to_string(i),
                                                     {kPreviewX - 90 + 90.0f * i, element},
                                                     48 + 12.0f * i));
    UISprite* choiceBacking =
        Swatch(p, "ElementChoiceBacking", {kPreviewX + 220, element}, {60, 60});
    choiceBacking->color = Color::FromRGBA8(0x45, 0x7B, 0x9D);
    screen->chooseElement = Picture(p, "ElementChoice", {kPreviewX + 220, element}, 44);
    Arrow(p, "PrevElement", "<", {kPreviewX - 220, element},
          call(&UICustomColor::ClickPrevElement));
    Arrow(p, "NextElement", ">", {kPreviewX + 300, element},
          call(&UICustomColor::ClickNextElement));

    RowTitle(p, "Music", music);
    UILabel* track = Label(p, "lbMusic", "1", kNumberSize, kOrange, true);
    track->SetSize(300, 56);
    track->Place(UIAnchor::Center, {kPreviewX, music});
    track->depth = kDepth + 1;
    screen->lbMusic = track;
    Arrow(p, "PrevMusic", "<", {kPreviewX - 220, music}, call(&UICustomColor::ClickPrevMusic));
    Arrow(p, "NextMusic", ">", {kPreviewX + 300, music}, call(&UICustomColor::ClickNextMusic));

    UIButton* back = Button(p, "Back", "Back", 160, kButtonHeight, kOrange);
    back->GetComponent<UISprite>()->depth = kDepth + 1;
    ButtonLabel(back)->depth = kDepth + 2;
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    back->Bind(call(&UICustomColor::ClickBack));
    AddShapeLayout(page, root);
    return screen;
}

}  // namespace

void OpenCustomizeScreen(Transform* root, GameObject* menuPage) {
    if (!root) return;
    UICustomColor* screen = nullptr;
    // Only a screen directly under this root counts, so another root gets its own. A screen that
    // is reused is not given the menu page of this call; that argument matters only when building.
    for (UICustomColor* existing : FindObjectsOfType<UICustomColor>(true))
        if (existing->transform().parent() == root) screen = existing;
    if (!screen) screen = Build(root, menuPage);
    screen->Show();
}

}  // namespace crashlab
