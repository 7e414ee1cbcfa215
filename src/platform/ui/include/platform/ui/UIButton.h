#pragma once
// A pressable control on an object with a widget (usually a sprite with a label below it). A
// click is a press and a release over the button without a drag in between. While pressed the
// button draws slightly smaller and darker; disabled, it is greyed and ignores clicks but still
// catches the pointer, so nothing beneath reacts either.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

class ComponentRegistry;

class UIButton : public Behaviour, public UIPointerHandler, public UIModifier {
  public:
    Color hoverTint{0.92f, 0.92f, 0.92f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.5f, 0.5f, 0.5f, 0.75f};
    float pressedScale = 0.94f;

    // Every listener runs on each click.
    Event<> onClick;
    // The one bound handler: binding again replaces it (what a screen sets up for its buttons).
    void Bind(std::function<void()> handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool value);
    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }

    // The click a real press would give, for code that triggers buttons by hand. Ignored while
    // disabled or inactive; returns whether it ran.
    bool Click();

    // UIPointerHandler
    void OnPointerEnter(const UIPointerEvent&) override { hovered_ = true; }
    void OnPointerExit(const UIPointerEvent&) override { hovered_ = false; }
    void OnPress(bool down, const UIPointerEvent&) override;
    void OnClick(const UIPointerEvent&) override { Click(); }

    // UIModifier
    float VisualScale() const override;
    Color SubtreeTint() const override;

    void OnDisable() override;

  private:
    friend void RegisterUIComponents(ComponentRegistry& registry);
    std::function<void()> handler_;
    bool isEnabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace crashlab
