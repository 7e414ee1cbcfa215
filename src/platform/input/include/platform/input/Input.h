#pragma once
// Keys, mouse, wheel and touches, read through static calls on the current engine's input state.
//
// Events come in through Input::Feed (from SDL by FeedSdlEvent, from an input script, or from a
// test) and are stamped with the engine frame they belong to: Time::frameCount(), which between
// two Ticks is already the number of the coming frame. So an event fed before a Tick is seen by
// that whole frame, and one fed inside a frame by the rest of it. The frame boundary needs no
// call of its own: GetKeyDown and the other "this frame" answers compare their stamp with the
// engine's frame counter, and are false again once the frame ends.
//
// Positions are in screen pixels with y down, the space SDL reports the pointer in (the game's
// logical drawing size when the window scales it). ToYUp turns them the other way up.
//
// Touches: real fingers, and the mouse standing in for them. While the left button is down the
// mouse is one finger. Holding Control while it is down adds a second finger mirrored about the
// point where the button went down, so dragging pinches and spreads. A touch that begins and
// ends in the same frame is reported as Began in that frame and as Ended in the next, so no tap
// goes unseen. Mouse events that SDL made up from a touch move the mouse but add no finger.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace crashlab {

class InputScript;

enum class InputEventType {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    FingerDown,
    FingerUp,
    FingerMove,
    Text,  // characters typed (UTF-8), after the keyboard layout and input method
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    KeyCode key = KeyCode::None;
    int button = 0;          // 0 left, 1 right, 2 middle
    Vector2 position{};      // pointer or finger, screen pixels, y down
    Vector2 wheel{};         // wheel steps; y > 0 is away from the user (scroll up)
    int64_t finger = 0;      // the device's finger id
    bool repeat = false;     // key auto-repeat: neither a new press nor a release
    bool fromTouch = false;  // a mouse event SDL made up from a touch
    std::string text;        // Text events: the UTF-8 characters typed

    static InputEvent KeyDown(KeyCode k) { return Of(InputEventType::KeyDown).WithKey(k); }
    static InputEvent KeyUp(KeyCode k) { return Of(InputEventType::KeyUp).WithKey(k); }
    static InputEvent MouseDown(int b, Vector2 p) { return Of(InputEventType::MouseDown).At(p, b); }
    static InputEvent MouseUp(int b, Vector2 p) { return Of(InputEventType::MouseUp).At(p, b); }
    static InputEvent MouseMove(Vector2 p) { return Of(InputEventType::MouseMove).At(p); }
    static InputEvent Wheel(Vector2 w) {
        InputEvent e = Of(InputEventType::MouseWheel);
        e.wheel = w;
        return e;
    }
    static InputEvent FingerDown(int64_t f, Vector2 p) {
        return Of(InputEventType::FingerDown).Finger(f, p);
    }
    static InputEvent FingerUp(int64_t f, Vector2 p) {
        return Of(InputEventType::FingerUp).Finger(f, p);
    }
    static InputEvent FingerMove(int64_t f, Vector2 p) {
        return Of(InputEventType::FingerMove).Finger(f, p);
    }
    static InputEvent Text(std::string utf8) {
        InputEvent e = Of(InputEventType::Text);
        e.text = std::move(utf8);
        return e;
    }

  private:
    static InputEvent Of(InputEventType t) {
        InputEvent e;
        e.type = t;
        return e;
    }
    InputEvent WithKey(KeyCode k) && {
        key = k;
        return std::move(*this);
    }
    InputEvent At(Vector2 p, int b = 0) && {
        position = p;
        button = b;
        return std::move(*this);
    }
    InputEvent Finger(int64_t f, Vector2 p) && {
        finger = f;
        position = p;
        return std::move(*this);
    }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;  // small numbers, reused once a finger is lifted; -1 for no touch
    Vector2 position{};
    Vector2 deltaPosition{};  // movement during this frame
    TouchPhase phase = TouchPhase::Canceled;
};

class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mousePositionYUp() { return ToYUp(mousePosition()); }
    static Vector2 mouseScrollDelta();  // wheel steps during this frame
    // The characters typed during this frame, UTF-8 (empty when none).
    static std::string inputString();

    // Touches of this frame, in the order they began. GetTouch out of range gives fingerId -1.
    static int touchCount();
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();

    // The screen that positions refer to; fingers arrive in fractions of it. 1280 x 720 until set.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    static Vector2 ToYUp(Vector2 position) {
        return {position.x, static_cast<float>(screenHeight()) - position.y};
    }

    // Whether the mouse stands in for fingers (on by default).
    static void SetMouseTouchEmulation(bool on);

    static void Feed(const InputEvent& event);
    // Plays an input script on the current engine: its frame 0 is the frame in progress or, between
    // frames, the coming one; its times count from the current game time.
    static void PlayScript(InputScript script);
    // True while a played script still has steps to feed.
    static bool scriptRunning();
};

// Translates one SDL event into input events for the current engine. Returns false for events
// that are not input (window, quit, ...). The window's event loop calls it for every event.
bool FeedSdlEvent(const SDL_Event& event);

}  // namespace crashlab
