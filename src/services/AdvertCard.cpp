#include "services/AdvertCard.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "services/ScreenStyle.h"

namespace crashlab {

AdvertCard* AdvertCard::Open(AdvertKind kind, const std::string& placement, float seconds,
                             std::function<void(bool watched)> onEnd) {
    GameObject* go = GameObject::Create("AdvertCard");
    DontDestroyOnLoad(go);
    auto* root = go->AddComponent<UIRoot>();
    root->sortingOrder = 100;              // above every screen of the game
    root->keepClearOfBottomStrip = false;  // and over the banner, which it covers
    auto* card = go->AddComponent<AdvertCard>();
    card->kind = kind;
    card->placement = placement;
    card->seconds = seconds;
    card->onEnd_ = std::move(onEnd);

    // A dim veil over the whole screen that takes every press, so nothing beneath reacts.
    auto* veil = GameObject::Create("Veil", &go->transform())->AddComponent<UISprite>();
    veil->SetAnchor(UIAnchor::Stretch);
    veil->color = Color(0.05f, 0.06f, 0.1f, 0.88f);

    // 660 wide: inside a tall window's 720 units with a margin each side.
    UISprite* panel = style::Panel(&go->transform(), "Panel", 660, 440);
    panel->MakeDialogPanel();
    panel->depth = 1;
    const bool rewarded = kind == AdvertKind::Rewarded;
    UILabel* tag = style::Label(&panel->transform(), "Tag", "ADVERT", 20, style::kOrange, true);
    tag->Place(UIAnchor::TopLeft, {28, -20});
    tag->SetSize(200, 28);
    tag->alignment = UITextAlign::Left;
    tag->depth = 2;
    UILabel* title = style::Label(&panel->transform(), "Title",
                                  rewarded ? "Crashlab Pro Helmets" : "Crashlab Stunt Weekly", 40,
                                  style::kLightText, true);
    title->Place(UIAnchor::Top, {0, -70});
    title->SetSize(620, 56);
    title->overflow = UIOverflow::Shrink;
    title->depth = 2;
    UILabel* body = style::Label(
        &panel->transform(), "Body",
        rewarded ? "Watch to the end to collect your reward." : "A short word from a sponsor.", 24,
        style::kLightText);
    body->Place(UIAnchor::Top, {0, -140});
    body->SetSize(620, 40);
    body->depth = 2;

    auto* track = GameObject::Create("Track", &panel->transform())->AddComponent<UISprite>();
    track->color = Color::FromRGBA8(0x1A, 0x1B, 0x2A);
    track->cornerRadius = 8;
    track->SetSize(560, 22);
    track->Place(UIAnchor::Center, {0, 10});
    track->depth = 2;
    auto* fill =
        GameObject::Create("Progress", &panel->transform())->AddComponent<UIFilledSprite>();
    fill->color = style::kOrange;
    fill->cornerRadius = 8;
    fill->SetSize(560, 22);
    fill->Place(UIAnchor::Center, {0, 10});
    fill->fillAmount = 0;
    fill->depth = 3;
    card->progress_ = fill;
    UILabel* time = style::Label(&panel->transform(), "Time", "", 22, style::kLightText);
    time->Place(UIAnchor::Center, {0, -28});
    time->SetSize(560, 32);
    time->depth = 2;
    card->timeLabel_ = time;

    UIButton* close = style::Button(&panel->transform(), "Close", "Close", 220, 64, style::kGrey);
    close->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {-150, 36});
    close->GetComponent<UISprite>()->depth = 4;
    close->Bind([card] { card->Close(); });
    UIButton* finish =
        style::Button(&panel->transform(), "Finish", rewarded ? "Collect reward" : "Continue", 260,
                      64, style::kGreen);
    finish->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {150, 36});
    finish->GetComponent<UISprite>()->depth = 4;
    finish->Bind([card] { card->Finish(); });
    finish->SetIsEnabled(false);
    card->finishButton_ = finish;
    for (UILabel* label : {style::ButtonLabel(close), style::ButtonLabel(finish)})
        if (label) label->depth = 5;
    return card;
}

void AdvertCard::Update() {
    if (ended_) return;
    elapsed += Time::unscaledDeltaTime();
    if (progress_) progress_->SetFillAmount(seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1);
    if (timeLabel_)
        timeLabel_->SetText(
            CanFinish()
                ? (kind == AdvertKind::Rewarded ? "Your reward is ready" : "Thanks for watching")
                : std::to_string(static_cast<int>(std::ceil(seconds - elapsed))) + " s");
    if (finishButton_) finishButton_->SetIsEnabled(CanFinish());
    if (Input::GetKeyDown(KeyCode::Escape))
        Close();
    else if (CanFinish() &&
             (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)))
        Finish();
}

void AdvertCard::Finish() {
    if (CanFinish()) End(true);
}

void AdvertCard::Close() {
    End(false);
}

void AdvertCard::End(bool watched) {
    if (ended_) return;
    ended_ = true;
    Destroy(gameObject());
    if (auto onEnd = std::move(onEnd_)) onEnd(watched);
}

// A card that goes with its scene or engine unfinished counts as closed.
void AdvertCard::OnDestroy() {
    if (ended_) return;
    ended_ = true;
    if (auto onEnd = std::move(onEnd_)) onEnd(false);
}

}  // namespace crashlab
