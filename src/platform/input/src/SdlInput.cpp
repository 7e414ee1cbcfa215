// SDL's input events in the engine's terms. The only input code that includes SDL.
#include <SDL.h>

#include "platform/input/Input.h"

namespace crashlab {

// KeyCode reuses SDL's scancode numbers, so a scancode converts by value.
static_assert(static_cast<int>(KeyCode::A) == SDL_SCANCODE_A);
// These checks pin the ends of the runs and some single keys. If a checked number differs from
// SDL's, the build stops instead of keys being mixed up at run time.
static_assert(static_cast<int>(KeyCode::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(KeyCode::Alpha1) == SDL_SCANCODE_1);
// SDL numbers the digits 1 to 9 and then 0, so 1 and 0 are the two ends of the run; the keypad
// digits below follow the same order.
static_assert(static_cast<int>(KeyCode::Alpha0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(KeyCode::Return) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(KeyCode::Escape) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(KeyCode::Backspace) == SDL_SCANCODE_BACKSPACE);
static_assert(static_cast<int>(KeyCode::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(KeyCode::Slash) == SDL_SCANCODE_SLASH);
static_assert(static_cast<int>(KeyCode::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(KeyCode::Delete) == SDL_SCANCODE_DELETE);
static_assert(static_cast<int>(KeyCode::RightArrow) == SDL_SCANCODE_RIGHT);
static_assert(static_cast<int>(KeyCode::LeftArrow) == SDL_SCANCODE_LEFT);
static_assert(static_cast<int>(KeyCode::DownArrow) == SDL_SCANCODE_DOWN);
static_assert(static_cast<int>(KeyCode::UpArrow) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(KeyCode::KeypadMinus) == SDL_SCANCODE_KP_MINUS);
static_assert(static_cast<int>(KeyCode::KeypadPlus) == SDL_SCANCODE_KP_PLUS);
static_assert(static_cast<int>(KeyCode::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(KeyCode::Keypad1) == SDL_SCANCODE_KP_1);
static_assert(static_cast<int>(KeyCode::Keypad0) == SDL_SCANCODE_KP_0);
static_assert(static_cast<int>(KeyCode::KeypadPeriod) == SDL_SCANCODE_KP_PERIOD);
static_assert(static_cast<int>(KeyCode::LeftControl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(KeyCode::RightMeta) == SDL_SCANCODE_RGUI);
// A table with kKeyCodeCount entries thus has a place for every scancode SDL defines.
static_assert(kKeyCodeCount == SDL_NUM_SCANCODES);

namespace {

// Our numbering: 0 left, 1 right, 2 middle; -1 for the extra buttons, which the game ignores.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        // SDL counts left, middle, right as 1, 2, 3, so merely subtracting one would swap the
        // right and middle buttons.
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Fingers arrive as fractions of the window; positions are in the screen space Input uses.
Vector2 FingerPosition(const SDL_TouchFingerEvent& f) {
    // A finger at 0.5 across a screen 1280 wide lands at 640. The size is asked for on each event,
    // so a changed size takes effect at once.
    return {f.x * static_cast<float>(Input::screenWidth()),
            f.y * static_cast<float>(Input::screenHeight())};
}

}  // namespace

// Converts one event and passes it to Input at once. True means the event is of a kind handled
// here, even if nothing was fed; false leaves it to the caller.
bool FeedSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The scancode names the place on the keyboard, not the printed letter: on a French
            // layout the key marked A arrives as Q.
            const auto key = static_cast<KeyCode>(event.key.keysym.scancode);
            InputEvent e =
                event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
            // SDL sends further key-down events while a key is held; the flag tells them from the
            // first press.
            e.repeat = event.key.repeat != 0;
            Input::Feed(e);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonIndex(event.button.button);
            // An extra button counts as handled, though Input never hears of it.
            if (button < 0) return true;
            const Vector2 at{static_cast<float>(event.button.x),
                             static_cast<float>(event.button.y)};
            InputEvent e = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button, at)
                                                             : InputEvent::MouseUp(button, at);
            // SDL can also report a touch as a mouse event, under this special mouse id. The mark
            // lets such an event be told from a real mouse, as the same touch arrives as a finger
            // event too.
            e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
            Input::Feed(e);
            return true;
        }
        case SDL_MOUSEMOTION: {
            InputEvent e = InputEvent::MouseMove(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
            Input::Feed(e);
            return true;
        }
        case SDL_TEXTINPUT:
            // Typed text comes apart from the key events, as UTF-8 with the layout and Shift
            // already applied.
            Input::Feed(InputEvent::Text(event.text.text));
            return true;
        case SDL_MOUSEWHEEL: {
            // The precise values keep the fractions that smooth wheels and touchpads report; the
            // plain x and y are whole steps.
            Vector2 steps{event.wheel.preciseX, event.wheel.preciseY};
            // With flipped scrolling SDL reports the opposite sign, so {0, 1} is turned back into
            // {0, -1}.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            Input::Feed(InputEvent::Wheel(steps));
            return true;
        }
        // The finger id stays the same from touch to release, which keeps several fingers apart.
        case SDL_FINGERDOWN:
            Input::Feed(
                InputEvent::FingerDown(event.tfinger.fingerId, FingerPosition(event.tfinger)));
            return true;
        case SDL_FINGERUP:
            Input::Feed(
                InputEvent::FingerUp(event.tfinger.fingerId, FingerPosition(event.tfinger)));
            return true;
        case SDL_FINGERMOTION:
            Input::Feed(
                InputEvent::FingerMove(event.tfinger.fingerId, FingerPosition(event.tfinger)));
            return true;
        default:
            return false;
    }
}

}  // namespace crashlab
