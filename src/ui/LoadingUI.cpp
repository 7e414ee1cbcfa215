/*
 * Shows a busy cover with a text, and offers a way out when the wait gets long. SingletonAwake
 * builds it hidden; ShowLoading shows it and starts a timer that reveals the Cancel button, and
 * Hide takes both back. timing_ is true while timer_ belongs to a running coroutine, so
 * StopCoroutine is called only for a live one.
 */
#include "ui/LoadingUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/ScreenLook.h"

namespace crashlab {

void LoadingUI::SingletonAwake() {
    GameObject* rootObject = GameObject::Create("LoadingUIRoot", &transform());
    rootObject->AddComponent<UIRoot>()->sortingOrder = 60;
    group = GameObject::Create("Busy", &rootObject->transform());
    auto* shade = group->AddComponent<UISprite>();
    shade->color = Color{0, 0, 0, 0.55f};
    shade->SetSize(4000, 4000);
    auto* panel = GameObject::Create("Panel", &group->transform())->AddComponent<UISprite>();
    panel->MakePanel();
    panel->SetSize(560, 260);
    lblText = MakeLabel("Text", &panel->transform(), 32, LookLight());
    lblText->Place(UIAnchor::Top, {0, -50});
    lblText->SetSize(500, 90);
    lblText->wrap = true;
    auto* cancel = GameObject::Create("BtnCancel", &panel->transform())->AddComponent<UISprite>();
    cancel->color = Color::FromRGBA8(0x8D, 0x99, 0xAE);
    cancel->cornerRadius = 12;
    cancel->Place(UIAnchor::Bottom, {0, 30});
    cancel->SetSize(220, 68);
    MakeLabel("Label", &cancel->transform(), 28, LookLight())->SetText("Cancel");
    cancel->gameObject()->AddComponent<UIButton>()->Bind([this] { ClickCancel(); });
    btnCancel = cancel->gameObject();
    group->SetActive(false);
}

void LoadingUI::ShowLoading(const std::string& text, std::function<void()> onCancel) {
    Log::Info("Show Loading: " + text);
    group->SetActive(true);
    btnCancel->SetActive(false);
    // A second call while the cover is up starts the wait over; left running, the old timer would
    // reveal Cancel too early for the new text.
    if (timing_) StopCoroutine(timer_);
    timer_ = StartCoroutine([](LoadingUI* self) -> Routine {
        co_await WaitForSecondsRealtime(kCancelAfterSeconds);
        self->timing_ = false;
        self->btnCancel->SetActive(true);
    }(this));
    timing_ = true;
    lblText->SetText(text);
    // Replaces the action of any earlier call, which is then never run.
    onClickCancel_ = std::move(onCancel);
}

void LoadingUI::Hide() {
    Log::Info("Hide Loading");
    group->SetActive(false);
    if (timing_) StopCoroutine(timer_);
    timing_ = false;
}

void LoadingUI::ClickCancel() {
    Hide();
    // Hiding comes first, so an action that calls ShowLoading keeps its new cover. The copy keeps
    // the running function alive when such a call replaces onClickCancel_. An empty action only
    // hides.
    if (auto action = onClickCancel_) action();
}

}  // namespace crashlab
