/*
 * Builds message boxes out of sprites, labels and buttons, fills them from a config and runs their
 * closing. ShowMessage creates the widgets, hands them to a new MessageBox and calls Apply last,
 * since Apply uses the widgets without testing them for null. A click on either OK button ends in
 * ClickOk and a click on Cancel in ClickCancel; both take their callback from the config stored by
 * Apply. Close then plays the entrance backwards, and a coroutine destroys the box once that time
 * has passed.
 */
#include "ui/MessageBox.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/ActiveTween.h"
#include "ui/ScreenLook.h"

namespace crashlab {
namespace {

// True for a missing, empty or all-space text; all_of over an empty range is true, so "" needs no
// test of its own. The parameter is unsigned char because isspace is undefined for negative
// values, which bytes above 127 can give as plain char.
bool Blank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(),
                                [](unsigned char c) { return std::isspace(c) != 0; });
}
// Unlike Blank, this lets spaces through: a button text of " " replaces the default, while a body
// text of " " is ignored.
bool Empty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

}  // namespace

std::string MessageBox::inputText() const {
    return input ? input->value() : std::string();
}

// Body, coin caption and price keep what their labels hold when the config gives nothing visible,
// whereas the OK and Cancel captions and the placeholder fall back to the box's defaults.
void MessageBox::Apply(MessageBoxConfig config) {
    if (!Blank(config.Text)) lblText->SetText(*config.Text);
    if (!Blank(config.OkButtonCoinText)) lblCoinOk->SetText(*config.OkButtonCoinText);
    if (!Blank(config.OkButtonCoinValue)) lblPrice->SetText(*config.OkButtonCoinValue);
    lblOk->SetText(Empty(config.OkButtonText) ? defaultOkText : *config.OkButtonText);
    lblCancel->SetText(Empty(config.CancelButtonText) ? defaultCancelText
                                                      : *config.CancelButtonText);
    input->placeholder =
        Empty(config.DefaultInputText) ? defaultPlaceholder : *config.DefaultInputText;
    // Set even when the field is hidden, so the callbacks then receive the default input text, or
    // an empty string if there is none.
    input->SetValue(config.DefaultInputText.value_or(""));
    btnOk->SetActive(config.OkButtonNormal);
    btnCoinOk->SetActive(config.OkButtonWithCoin);
    inputObject->SetActive(config.InputField);
    btnCancel->SetActive(config.CancelButton);
    // The text gives up 60 units of height when the input field is shown below it.
    body->height = config.InputField ? 160.0f : 220.0f;
    // The config is moved away here, so every read of the parameter has to come before this line.
    // Layout must follow the SetActive calls above, as it counts the active buttons.
    config_ = std::move(config);
    Layer(10);
    Layout();
}

void MessageBox::Layout() {
    // The shown buttons side by side, centred under the text.
    std::vector<GameObject*> shown;
    // The order of this list is the order on screen from left to right: coin OK, OK, Cancel.
    for (GameObject* b : {btnCoinOk.get(), btnOk.get(), btnCancel.get()})
        if (b && b->activeSelf()) shown.push_back(b);
    constexpr float kStep = 250;
    // Centres the row on zero: one button sits at 0, two at -125 and 125, three at -250, 0 and
    // 250. Buttons are 230 wide, so a step of 250 leaves 20 between them. With no button the
    // unsigned subtraction wraps, but x is then not used.
    float x = -kStep * static_cast<float>(shown.size() - 1) / 2;
    for (GameObject* b : shown) {
        b->transform().SetLocalPosition({x, 44, 0});
        x += kStep;
    }
}

// Depth is the base plus a group number from 0 to 4. Apply uses base 10, giving 10 to 14, and
// Close uses base 1, giving 1 to 5, so a closing box lies below one that is still open.
void MessageBox::Layer(int base) {
    // The widget groups: panel, text, input, buttons, button labels.
    int k = 0;
    for (UIWidget* w : gameObject()->GetComponentsInChildren<UIWidget>(true)) {
        const std::string& name = w->gameObject()->name;
        // Groups are told apart by object name, so renaming an object in ShowMessage can change
        // its depth. The rfind test with position 0 matches names that start with "Btn"; the
        // button captions, named "Label", fall through to 4.
        k = w->gameObject() == gameObject() || name == "Panel" ? 0
            : name == "Text"                                   ? 1
            : name == "Input" || name == "InputLabel"          ? 2
            : name.rfind("Btn", 0) == 0 || name == "Coin"      ? 3
                                                               : 4;
        w->depth = base + k;
    }
}

// Text and action are copied before Close, which runs a callback of its own. With HideWhenClickOk
// off the box stays open and interactable, so OkAction runs again on the next click.
void MessageBox::ClickOk() {
    if (!interactable_ || !config_) return;
    const std::string text = inputText();
    auto action = config_->OkAction;
    if (config_->HideWhenClickOk) Close(true);
    if (action) action(text);
}

// Works without a config too: the box then closes and no action is called.
void MessageBox::ClickCancel() {
    if (!interactable_) return;
    const std::string text = inputText();
    auto action = config_ ? config_->CancelAction : nullptr;
    Close(false);
    if (action) action(text);
}

void MessageBox::Close(bool ok) {
    Layer(1);
    // Cleared before any callback runs, so further clicks during the closing animation do nothing.
    interactable_ = false;
    const std::string text = inputText();
    if (config_ && config_->OnHideStartAction) config_->OnHideStartAction(ok, text);
    // Every entrance under the box runs backwards: the box shrinks and fades the way it came.
    for (ActiveTween* tween : gameObject()->GetComponentsInChildren<ActiveTween>())
        tween->PlayReverse();
    // The end action is kept for an OK close only, which is why the coroutine can pass a plain
    // true.
    auto onEnd = (ok && config_) ? config_->OnHideEndAction : nullptr;
    // Everything the coroutine needs comes in as parameters, which are copied into its frame.
    // Captures would live in the lambda object, a temporary that is gone before the wait ends.
    StartCoroutine([](MessageBox* self, std::function<void(bool, const std::string&)> onEnd,
                      std::string text) -> Routine {
        co_await WaitForSecondsRealtime(kCloseSeconds);
        // Called before Destroy, so the box still exists while the end action runs.
        if (onEnd) onEnd(true, text);
        Destroy(self->gameObject());
    }(this, std::move(onEnd), text));
}

void MessageBoxManager::SingletonAwake() {
    root_ = GameObject::Create("MessageBoxRoot", &transform());
    auto* root = root_->AddComponent<UIRoot>();
    root->sortingOrder = 50;
}

MessageBox* MessageBoxManager::ShowMessage(MessageBoxConfig config) {
    GameObject* box =
        GameObject::Create("MessageBox" + std::to_string(++count_), &root_->transform());
    auto* shade = box->AddComponent<UISprite>();  // dims and blocks what is below
    shade->color = Color{0, 0, 0, 0.45f};
    shade->SetSize(4000, 4000);
    auto* mb = box->AddComponent<MessageBox>();

    auto* panel = GameObject::Create("Panel", &box->transform())->AddComponent<UISprite>();
    panel->MakeDialogPanel();
    panel->SetSize(820, 430);

    auto* text = MakeLabel("Text", &panel->transform(), 30, LookText());
    text->Place(UIAnchor::Top, {0, -40});
    text->SetSize(740, 220);
    text->wrap = true;
    mb->lblText = text;
    mb->body = text;

    GameObject* inputObject = GameObject::Create("Input", &panel->transform());
    auto* field = inputObject->AddComponent<UISprite>();
    field->color = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
    field->cornerRadius = 10;
    field->Place(UIAnchor::Center, {0, -10});
    field->SetSize(600, 64);
    auto* inputLabel =
        MakeLabel("InputLabel", &inputObject->transform(), 28, Color::FromRGBA8(0x32, 0x32, 0x32));
    inputLabel->SetSize(570, 56);
    auto* input = inputObject->AddComponent<UIInput>();
    input->label = inputLabel;
    input->characterLimit = 40;
    mb->input = input;
    mb->inputObject = inputObject;

    // All three buttons start at the same spot; Layout spreads those shown. Layout writes the
    // height 44 again, so a change to it belongs in both places.
    auto button = [&](const char* name, Color color, std::function<void()> click) {
        auto* sprite = GameObject::Create(name, &panel->transform())->AddComponent<UISprite>();
        sprite->color = color;
        sprite->cornerRadius = 12;
        sprite->Place(UIAnchor::Bottom, {0, 44});
        sprite->SetSize(230, 72);
        sprite->gameObject()->AddComponent<UIButton>()->Bind(std::move(click));
        auto* label = MakeLabel("Label", &sprite->transform(), 28, LookLight());
        label->SetSize(210, 60);
        label->bold = true;
        return std::pair{sprite->gameObject(), label};
    };
    // The click handlers outlive this function, so they hold a Ref and test it instead of keeping
    // the raw pointer.
    Ref<MessageBox> self = mb;
    auto [ok, okLabel] = button("BtnOk", LookGreen(), [self] {
        if (self) self->ClickOk();
    });
    // Both OK buttons lead to ClickOk, so OkAction is not told which of them was pressed.
    auto [coin, coinLabel] = button("BtnCoinOk", LookOrange(), [self] {
        if (self) self->ClickOk();
    });
    // The caption moves up and the price sits below it, so both lines fit the button's height of
    // 72.
    coinLabel->transform().SetLocalPosition({0, 12, 0});
    coinLabel->SetFontSize(24);
    auto* price = MakeLabel("Coin", &coin->transform(), 24, LookLight());
    price->transform().SetLocalPosition({0, -16, 0});
    price->SetSize(210, 32);
    price->bold = true;
    auto [cancel, cancelLabel] = button("BtnCancel", Color::FromRGBA8(0x8D, 0x99, 0xAE), [self] {
        if (self) self->ClickCancel();
    });
    mb->btnOk = ok;
    mb->lblOk = okLabel;
    mb->btnCoinOk = coin;
    mb->lblCoinOk = coinLabel;
    mb->lblPrice = price;
    mb->btnCancel = cancel;
    mb->lblCancel = cancelLabel;
    okLabel->SetText(mb->defaultOkText);
    cancelLabel->SetText(mb->defaultCancelText);

    // The entrance, which the close plays backwards.
    auto* grow = box->AddComponent<TweenScale>();
    grow->from = {0.9f, 0.9f, 1};
    grow->to = {1, 1, 1};
    grow->ease = TweenEase::EaseOut;
    auto* fade = box->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    // The same constant sets the wait in Close, which keeps the animation and the destruction of
    // the box in step.
    box->AddComponent<ActiveTween>()->time = MessageBox::kCloseSeconds;
    mb->Apply(std::move(config));
    return mb;
}

}  // namespace crashlab
