/*
 * Lets a caller describe a box with chained setters and show it through the manager. The config
 * passes by value from ShowMessage to Apply and stays in the box, so later changes to the caller's
 * copy have no effect on it. Results come back through the callbacks, not through a return value,
 * because the box stays open after ShowMessage returns.
 */
#pragma once
// Configurable message boxes: a body text, an optional input field, a normal OK button, a
// coin-priced OK button and Cancel. Several boxes may be open at once; each closes with a short
// animation and is then destroyed.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class UILabel;
class UIInput;
class UIWidget;

// Every setter returns the same object, so calls chain, as in
// SetText("Hi").SetOkButtonNormal(true). The buttons and the input field are off by default, so a
// caller must turn on at least one button for the player to have something to click.
struct MessageBoxConfig {
    // A missing value is distinct from an empty one only in storage; Apply treats both alike.
    std::optional<std::string> Text, OkButtonText, CancelButtonText, AdditionalButtonText,
        DefaultInputText, OkButtonCoinText, OkButtonCoinValue;
    bool OkButtonNormal = false, OkButtonWithCoin = false, CancelButton = false,
         AdditionalButton = false, InputField = false, HideWhenClickOk = true;
    // The string is the input field's value at the moment of the click, read before the box starts
    // to close.
    std::function<void(const std::string&)> OkAction, CancelAction, AdditionalAction;
    std::function<void()> OnShowStartAction, OnShowEndAction;
    // The bool is true after OK and false after Cancel. The start action runs for both, the end
    // action only after OK.
    std::function<void(bool, const std::string&)> OnHideStartAction, OnHideEndAction;

    MessageBoxConfig& SetText(std::string v) {
        Text = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonText(std::string v) {
        OkButtonText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetCancelButtonText(std::string v) {
        CancelButtonText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetAdditionalButtonText(std::string v) {
        AdditionalButtonText = std::move(v);
        return *this;
    }
    // Used twice by Apply: as the placeholder and as the field's starting value.
    MessageBoxConfig& SetDefaultInputText(std::string v) {
        DefaultInputText = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonWithCoinText(std::string v) {
        OkButtonCoinText = std::move(v);
        return *this;
    }
    // Display text only: the box charges nothing, so taking the coins is up to OkAction.
    MessageBoxConfig& SetOkButtonWithCoinValue(std::string v) {
        OkButtonCoinValue = std::move(v);
        return *this;
    }
    MessageBoxConfig& SetOkButtonNormal(bool v) {
        OkButtonNormal = v;
        return *this;
    }
    MessageBoxConfig& SetOkButtonWithCoin(bool v) {
        OkButtonWithCoin = v;
        return *this;
    }
    MessageBoxConfig& SetCancelButton(bool v) {
        CancelButton = v;
        return *this;
    }
    MessageBoxConfig& SetAdditionalButton(bool v) {
        AdditionalButton = v;
        return *this;
    }
    MessageBoxConfig& SetInputField(bool v) {
        InputField = v;
        return *this;
    }
    // Turn this off to keep the box open after OK, for instance when the action has to check the
    // input first; Cancel closes the box regardless.
    MessageBoxConfig& SetHideWhenClickOk(bool v) {
        HideWhenClickOk = v;
        return *this;
    }
    MessageBoxConfig& SetOkAction(std::function<void(const std::string&)> f) {
        OkAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetCancelAction(std::function<void(const std::string&)> f) {
        CancelAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetAdditionalAction(std::function<void(const std::string&)> f) {
        AdditionalAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetOnShowStartAction(std::function<void()> f) {
        OnShowStartAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetOnShowEndAction(std::function<void()> f) {
        OnShowEndAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetOnHideStartAction(std::function<void(bool, const std::string&)> f) {
        OnHideStartAction = std::move(f);
        return *this;
    }
    MessageBoxConfig& SetOnHideEndAction(std::function<void(bool, const std::string&)> f) {
        OnHideEndAction = std::move(f);
        return *this;
    }
};

// ShowMessage fills in the public references before it calls Apply; the box destroys its own
// object after closing.
class MessageBox : public Behaviour {
  public:
    // Both the time given to the entrance animation and the real-time wait before the box is
    // destroyed.
    static constexpr float kCloseSeconds = 0.4f;

    Ref<UILabel> lblText, lblOk, lblCancel, lblCoinOk, lblPrice;
    Ref<UIInput> input;
    // The same label as lblText, held as a widget so that Apply can change its height.
    Ref<UIWidget> body;
    Ref<GameObject> btnOk, btnCoinOk, btnCancel, inputObject;
    std::string defaultOkText = "OK", defaultCancelText = "Cancel", defaultPlaceholder = "";

    void Apply(MessageBoxConfig config);
    void ClickOk();
    void ClickCancel();
    // Turns false when closing starts and is not set back, so a box cannot be used again.
    bool interactable() const { return interactable_; }
    std::string inputText() const;

  private:
    void Close(bool ok);
    void Layer(int base);
    void Layout();

    // Empty until Apply. Until then ClickOk does nothing, while ClickCancel still closes the box.
    std::optional<MessageBoxConfig> config_;
    bool interactable_ = true;
};

// Makes boxes on a root of their own above every screen; long-lived.
class MessageBoxManager : public GameSingleton<MessageBoxManager> {
  public:
    // The returned box goes away by itself some time after a click, so keep it in a Ref rather
    // than as a raw pointer.
    MessageBox* ShowMessage(MessageBoxConfig config);

  protected:
    void SingletonAwake() override;

  private:
    Ref<GameObject> root_;
    // Numbers the box names, starting with "MessageBox1"; it is not lowered when a box closes.
    int count_ = 0;
};

}  // namespace crashlab
