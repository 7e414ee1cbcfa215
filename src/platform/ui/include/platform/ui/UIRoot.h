#pragma once
// The top of a UI tree, drawn in screen space after the world. Its space is the 1280 × 720
// reference resolution scaled uniformly to fit the screen: the scale is the smaller of the two
// ratios, and the other axis gains room, so a 21:9 or 16:10 window shows the reference area whole
// and widgets anchored to the edges move out to the real edges. A tall screen (higher than wide)
// fits the reference turned upright, 720 × 1280, so the UI is scaled by the smaller side and
// screens lay themselves out for a narrow root (`portrait()`). The origin is the screen centre,
// y up.
//
// Pointer input enters through PointerDown / PointerMove / PointerUp / Scroll (screen pixels,
// y down) and typed text through InjectText / InjectKey; the root finds the topmost widget under
// the pointer and hands the event to the nearest handler (see UIPointer.h). Each frame the root
// reads the input module when `readInput` is set; tests inject directly and need no window.
//
// A strip along the bottom edge may be reserved for something drawn over every screen (the
// advert banner). It is one value per engine, in UI units, so it stays right when the window
// changes size; every root that keeps clear of it lays its children out above it, and gets the
// room back as soon as the strip is released.
#include <map>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIPointer.h"

namespace crashlab {

class UIRoot : public Behaviour {
  public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    int sortingOrder = 0;     // roots are drawn and hit in ascending order (higher on top)
    float dragThreshold = 8;  // UI units a press must move before it becomes a drag
    // Each frame: take the screen size, the mouse (touches arrive as mouse events too), the wheel
    // and the editing keys from the input module. Tests that inject input turn it off.
    bool readInput = true;
    // Lay the children out above the reserved bottom strip. The root that draws the strip, and
    // full-screen cards drawn over it, turn this off.
    bool keepClearOfBottomStrip = true;

    // The strip along the bottom edge that screens keep clear of, in UI units (0: none), for the
    // current engine.
    static void SetReservedBottom(float units);
    static float reservedBottom();
    // Pixels per UI unit on a screen of this size.
    static float ScaleFor(int widthPixels, int heightPixels);

    void SetScreenSize(int widthPixels, int heightPixels);
    Vector2 screenSize() const {
        return {static_cast<float>(screenW_), static_cast<float>(screenH_)};
    }
    // Pixels per UI unit.
    float scale() const;
    // The root's rectangle in UI units: the whole screen, centred on the origin.
    UIRect rect() const;
    // The rectangle the children are laid out in: the root's rectangle less the reserved bottom
    // strip when this root keeps clear of it. Drawing and clipping still cover the whole screen.
    UIRect layoutRect() const;
    // The screen is higher than wide: the root is at least 720 units across, not 1280.
    bool portrait() const { return screenH_ > screenW_; }
    Vector2 ScreenToUI(Vector2 screenPoint) const;
    Vector2 UIToScreen(Vector2 uiPoint) const;
    UIRect UIToScreen(const UIRect& uiRect) const;

    // ---- input ------------------------------------------------------------------------------
    // Each returns true when the pointer is over this root's UI (the game should not also treat
    // it as a touch on the world).
    bool PointerDown(Vector2 screenPoint, int pointerId = 0);
    bool PointerMove(Vector2 screenPoint, int pointerId = 0);
    bool PointerUp(Vector2 screenPoint, int pointerId = 0);
    bool Scroll(Vector2 screenPoint, Vector2 wheelSteps);
    // Text typed (UTF-8) and editing keys, for the focused text receiver.
    void InjectText(std::string_view utf8);
    void InjectKey(UIKey key);
    // Ends every press and drag without clicks (a screen change, the root disabled).
    void CancelPointers();
    bool isPointerPressed(int pointerId = 0) const;

    // The topmost widget under the point that takes the pointer, nullptr for none.
    UIWidget* HitTest(Vector2 screenPoint) const;
    bool IsOverUI(Vector2 screenPoint) const { return HitTest(screenPoint) != nullptr; }

    // Visible widgets in the order they are drawn: by depth, then hierarchy order.
    std::vector<UIVisit> DrawList() const;

    // The component (an input field) that receives typed text; nullptr to drop focus.
    void SetFocus(Component* receiver);
    Component* focus() const { return focus_.get(); }

    // Active, enabled roots of the current engine, by sorting order (then enabling order).
    static std::vector<UIRoot*> All();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    struct Pointer {
        bool pressed = false;
        bool dragging = false;
        Vector2 pressUI{};
        Vector2 lastUI{};
        Vector2 lastScreen{};
        Ref<GameObject> pressTarget;
        Ref<GameObject> dragTarget;
        Ref<GameObject> hover;
    };

    std::vector<UIVisit> HitCandidates() const;
    UIPointerEvent MakeEvent(Pointer& p, int id, Vector2 screen) const;
    void UpdateHover(Pointer& p, GameObject* now, const UIPointerEvent& e);
    void FeedFromInput();

    int screenW_ = static_cast<int>(kReferenceWidth);
    int screenH_ = static_cast<int>(kReferenceHeight);
    std::map<int, Pointer> pointers_;
    Ref<Component> focus_;
};

// Every UIPointerHandler on the object, enabled ones only.
std::vector<UIPointerHandler*> UIHandlersOn(GameObject& go);
// The nearest object at or above `go` (up to its root) with an enabled handler.
GameObject* UIHandlerObjectFor(GameObject* go);

}  // namespace crashlab
