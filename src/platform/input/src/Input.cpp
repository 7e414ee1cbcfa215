/*
 * Holds the keys, mouse, touches and scripts of one engine and answers the static Input calls from
 * them. Events reach InputSystem::Feed from outside or from script players, and change held flags,
 * totals and touch records stamped with the engine's frame number. Queries go through State(),
 * which first runs Sync so that script steps due by now are fed and finished touches dropped.
 * "This frame" answers compare a stamp with the current frame, so nothing has to be reset at a
 * frame boundary. Without a current engine, queries return defaults and events are dropped.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"

namespace crashlab {

namespace {

// Stands for "has not happened" in the frame stamps.
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
constexpr int kMouseButtons = 3;

// Press and release have separate stamps, so a key pressed and let go within one frame reports
// both GetKeyDown and GetKeyUp, though held is already false.
struct ButtonState {
    bool held = false;
    uint64_t downFrame = kNever;
    uint64_t upFrame = kNever;
};

// Part of a touch's identity along with the device id, so the mouse's touch with device 0 is not
// mixed up with a real finger 0.
enum class TouchSource { Finger, Mouse, MouseMirror };

struct TouchRecord {
    int id = 0;
    TouchSource source = TouchSource::Finger;
    int64_t device = 0;  // the device's finger id, for real fingers
    Vector2 position{};
    Vector2 frameStart{};  // where it was when it first moved in moveFrame
    uint64_t moveFrame = kNever;
    uint64_t beganFrame = 0;
    uint64_t endedFrame = kNever;  // may lie one frame ahead: see Input.h on quick taps
    // Turns false as soon as an end is set, even one a frame ahead; the record stays listed until
    // Purge drops it.
    bool active() const { return endedFrame == kNever; }
};

// The input state of one engine, owned by it (Engine::GetOrCreateSystem), so that every engine,
// the game's or a test's, starts with nothing held.
class InputSystem final : public EngineSystem {
  public:
    explicit InputSystem(Engine& engine) : engine_(engine) {}

    // Script steps due in a frame nobody asked about input still change what is held.
    void EndOfFrame() override { Sync(); }

    uint64_t Now() const { return engine_.time().frameCount; }

    // Brings script steps and finished touches up to date with the engine's frame.
    void Sync() {
        const uint64_t frame = Now();
        const double time = engine_.time().frameTime;
        // Does the script work once per pair of frame and time. Time is compared as well because
        // timed steps fall due by it. syncing_ blocks a nested Sync from walking players_ while it
        // is already being walked.
        if (!syncing_ && (frame != syncedFrame_ || time != syncedTime_)) {
            syncing_ = true;
            syncedFrame_ = frame;
            syncedTime_ = time;
            for (auto& player : players_)
                player.FeedDue(frame, time, [this](const InputEvent& e) { Feed(e); });
            // Finished players go only after the loop, since erasing inside it would invalidate
            // the iteration.
            std::erase_if(players_, [](const InputScriptPlayer& p) { return p.finished(); });
            syncing_ = false;
        }
        Purge();
    }

    // Forgets touches whose Ended frame is over; their ids are free again.
    void Purge() {
        const uint64_t frame = Now();
        std::erase_if(touches_, [&](const TouchRecord& t) {
            // A touch with endedFrame 8 is still listed during frame 8 and goes in frame 9.
            return t.endedFrame != kNever && t.endedFrame < frame;
        });
    }

    void PlayScript(InputScript script) {
        players_.emplace_back(std::move(script), Now(), engine_.time().frameTime);
        // Needed when this frame was already synced: Sync would otherwise see no change and leave
        // steps for frame 0 waiting.
        syncedFrame_ = kNever;  // let the next question feed its first steps
    }
    bool scriptRunning() const { return !players_.empty(); }

    void Feed(const InputEvent& e) {
        // Clears touches that are over first, so a finger going down now can take a freed id.
        Purge();
        switch (e.type) {
            case InputEventType::KeyDown:
                return KeyChange(e.key, true, e.repeat);
            case InputEventType::KeyUp:
                return KeyChange(e.key, false, e.repeat);
            case InputEventType::MouseDown:
                return MouseButton(e, true);
            case InputEventType::MouseUp:
                return MouseButton(e, false);
            case InputEventType::MouseMove:
                return MoveMouse(e.position, e.fromTouch);
            case InputEventType::Text:
                // The first text of a frame replaces what an earlier frame left; later text is
                // appended, so "a" then "b" reads "ab". The wheel total below works the same way.
                if (textFrame_ != Now()) text_.clear();
                textFrame_ = Now();
                text_ += e.text;
                return;
            case InputEventType::MouseWheel:
                if (wheelFrame_ != Now()) wheel_ = {};
                wheelFrame_ = Now();
                wheel_ += e.wheel;
                return;
            case InputEventType::FingerDown:
                // A second down for a finger that is already down only moves it, so one finger
                // never has two active touches.
                if (TouchRecord* t = Find(TouchSource::Finger, e.finger))
                    return MoveTouch(*t, e.position);
                BeginTouch(TouchSource::Finger, e.finger, e.position);
                return;
            case InputEventType::FingerMove:
                if (TouchRecord* t = Find(TouchSource::Finger, e.finger)) MoveTouch(*t, e.position);
                return;
            case InputEventType::FingerUp:
                if (TouchRecord* t = Find(TouchSource::Finger, e.finger)) EndTouch(*t, e.position);
                return;
        }
    }

    const ButtonState* Key(KeyCode key) const {
        const int i = static_cast<int>(key);
        // Codes outside the table, and those at or below 0, give null, which the Input calls
        // report as not held.
        return i > 0 && i < kKeyCodeCount ? &keys_[static_cast<size_t>(i)] : nullptr;
    }
    const ButtonState* Mouse(int button) const {
        return button >= 0 && button < kMouseButtons ? &mouse_[static_cast<size_t>(button)]
                                                     : nullptr;
    }
    bool AnyHeld() const {
        auto held = [](const ButtonState& b) { return b.held; };
        return std::any_of(keys_.begin(), keys_.end(), held) ||
               std::any_of(mouse_.begin(), mouse_.end(), held);
    }
    bool AnyDown() const { return anyDownFrame_ == Now(); }
    Vector2 mousePosition() const { return mousePosition_; }
    // A total from an earlier frame reads as zero, though wheel_ still holds it until the next
    // wheel event.
    Vector2 wheel() const { return wheelFrame_ == Now() ? wheel_ : Vector2{}; }
    std::string text() const { return textFrame_ == Now() ? text_ : std::string(); }

    std::vector<Touch> Touches() const {
        const uint64_t now = Now();
        std::vector<Touch> out;
        for (const TouchRecord& r : touches_) {
            Touch t;
            t.fingerId = r.id;
            t.position = r.position;
            // Measured from where the frame's first move began, not from the last event: moves
            // from x 10 to 14 to 20 in one frame give 10.
            t.deltaPosition = r.moveFrame == now ? r.position - r.frameStart : Vector2{};
            // The order of the tests matters. A tap begun and released in frame 5 has endedFrame
            // 6: in frame 5 this test fails and it is Began, in frame 6 it is Ended. A finger that
            // moves and returns within a frame has no delta and counts as Stationary.
            if (!r.active() && r.endedFrame <= now)
                t.phase = TouchPhase::Ended;
            else if (r.beganFrame == now)
                t.phase = TouchPhase::Began;
            else if (t.deltaPosition != Vector2{})
                t.phase = TouchPhase::Moved;
            else
                t.phase = TouchPhase::Stationary;
            out.push_back(t);
        }
        return out;
    }

    void SetScreenSize(int w, int h) {
        // Sizes below 1 are raised to 1, so the stored size is never zero or negative.
        screenWidth_ = std::max(1, w);
        screenHeight_ = std::max(1, h);
    }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    void SetMouseTouchEmulation(bool on) {
        emulateTouches_ = on;
        // Lifts the emulated fingers at once. Turning emulation back on while the button is held
        // adds no finger until the next press.
        if (!on) EndMouseTouches();
    }

  private:
    static bool IsControl(KeyCode k) {
        return k == KeyCode::LeftControl || k == KeyCode::RightControl;
    }

    void KeyChange(KeyCode key, bool down, bool repeat) {
        const int i = static_cast<int>(key);
        if (repeat || i <= 0 || i >= kKeyCodeCount) return;
        ButtonState& b = keys_[static_cast<size_t>(i)];
        // A second press without a release (or the reverse) changes nothing.
        if (b.held == down) return;
        b.held = down;
        (down ? b.downFrame : b.upFrame) = Now();
        if (down) anyDownFrame_ = Now();
        // Must come after held is updated, because ControlHeld reads it.
        if (IsControl(key)) UpdateMirror();
    }

    void MouseButton(const InputEvent& e, bool down) {
        // Moves first, so the pointer position is taken even from a button that is out of range or
        // already in that state.
        MoveMouse(e.position, e.fromTouch);
        if (e.button < 0 || e.button >= kMouseButtons) return;
        ButtonState& b = mouse_[static_cast<size_t>(e.button)];
        if (b.held == down) return;
        b.held = down;
        (down ? b.downFrame : b.upFrame) = Now();
        if (down) anyDownFrame_ = Now();
        // Only the left button makes touches. Events made up from a touch are left out, or the
        // real finger would be counted twice.
        if (e.button != 0 || e.fromTouch) return;
        if (down && emulateTouches_) {
            // Set before UpdateMirror, which places the second finger around this point if Control
            // is already held.
            pressPoint_ = e.position;
            BeginTouch(TouchSource::Mouse, 0, e.position);
            UpdateMirror();
        } else if (!down) {
            EndMouseTouches();
        }
    }

    void MoveMouse(Vector2 position, bool fromTouch) {
        mousePosition_ = position;
        if (fromTouch) return;
        if (TouchRecord* t = Find(TouchSource::Mouse, 0)) MoveTouch(*t, position);
        if (TouchRecord* t = Find(TouchSource::MouseMirror, 0)) MoveTouch(*t, Mirror(position));
    }

    // Point reflection: with the press at (100,100), a pointer at (130,90) puts the second finger
    // at (70,110).
    Vector2 Mirror(Vector2 p) const { return pressPoint_ * 2.0f - p; }

    bool ControlHeld() const {
        return Key(KeyCode::LeftControl)->held || Key(KeyCode::RightControl)->held;
    }

    // The mirrored finger lives while the mouse finger does and Control is held.
    void UpdateMirror() {
        // Checked on a left press and on Control changes, so Control may go down before the drag
        // or in the middle of it.
        const bool wanted = Find(TouchSource::Mouse, 0) && ControlHeld();
        TouchRecord* mirror = Find(TouchSource::MouseMirror, 0);
        if (wanted && !mirror)
            BeginTouch(TouchSource::MouseMirror, 0, Mirror(mousePosition_));
        else if (!wanted && mirror)
            EndTouch(*mirror, mirror->position);
    }

    void EndMouseTouches() {
        // Ends both fingers here, each at its place for the final pointer position, so they lift
        // in the same frame.
        if (TouchRecord* t = Find(TouchSource::Mouse, 0)) EndTouch(*t, mousePosition_);
        if (TouchRecord* t = Find(TouchSource::MouseMirror, 0))
            EndTouch(*t, Mirror(mousePosition_));
    }

    TouchRecord* Find(TouchSource source, int64_t device) {
        // Skips ended touches still in the list, so a finger that comes down again gets a new
        // record. The pointer returned goes stale once touches_ grows or is purged.
        for (TouchRecord& t : touches_)
            if (t.active() && t.source == source && t.device == device) return &t;
        return nullptr;
    }

    void BeginTouch(TouchSource source, int64_t device, Vector2 position) {
        // The smallest id no listed touch uses, as touch screens number fingers.
        int id = 0;
        // With ids 0 and 2 listed, the new touch gets 1. Ended touches not yet purged still keep
        // their ids.
        while (std::any_of(touches_.begin(), touches_.end(),
                           [&](const TouchRecord& t) { return t.id == id; }))
            ++id;
        TouchRecord t;
        t.id = id;
        t.source = source;
        t.device = device;
        t.position = t.frameStart = position;
        t.beganFrame = Now();
        touches_.push_back(t);
    }

    void MoveTouch(TouchRecord& t, Vector2 position) {
        // Only the first move of a frame records the starting point; later ones leave it, so the
        // delta covers the whole frame.
        if (t.moveFrame != Now()) {
            t.frameStart = t.position;
            t.moveFrame = Now();
        }
        t.position = position;
    }

    // Began in 5 and released in 5 gives max(5, 6) = 6; released in 9 it gives 9. A lift at a new
    // position also counts as a move.
    void EndTouch(TouchRecord& t, Vector2 position) {
        if (position != t.position) MoveTouch(t, position);
        // A touch that began in this frame ends in the next, so both phases are seen.
        t.endedFrame = std::max(Now(), t.beganFrame + 1);
    }

    Engine& engine_;
    std::array<ButtonState, kKeyCodeCount> keys_{};
    std::array<ButtonState, kMouseButtons> mouse_{};
    uint64_t anyDownFrame_ = kNever;
    Vector2 mousePosition_{};
    Vector2 wheel_{};
    uint64_t wheelFrame_ = kNever;
    std::string text_;
    uint64_t textFrame_ = kNever;
    std::vector<TouchRecord> touches_;
    Vector2 pressPoint_{};
    bool emulateTouches_ = true;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    std::vector<InputScriptPlayer> players_;
    uint64_t syncedFrame_ = kNever;
    double syncedTime_ = 0;
    bool syncing_ = false;
};

// The current engine's input, brought up to date; null without an engine.
InputSystem* State() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    InputSystem& input = engine->GetOrCreateSystem<InputSystem>();
    // Brings due script steps in before the caller reads anything, so a scripted press is seen by
    // the first query of its frame.
    input.Sync();
    return &input;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Key(key) : nullptr;
    return b && b->held;
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Key(key) : nullptr;
    // b is non-null only when s is, so s needs no check of its own.
    return b && b->downFrame == s->Now();
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Key(key) : nullptr;
    return b && b->upFrame == s->Now();
}

bool Input::anyKey() {
    const InputSystem* s = State();
    return s && s->AnyHeld();
}

bool Input::anyKeyDown() {
    const InputSystem* s = State();
    return s && s->AnyDown();
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Mouse(button) : nullptr;
    return b && b->held;
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Mouse(button) : nullptr;
    return b && b->downFrame == s->Now();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = State();
    const ButtonState* b = s ? s->Mouse(button) : nullptr;
    return b && b->upFrame == s->Now();
}

Vector2 Input::mousePosition() {
    const InputSystem* s = State();
    return s ? s->mousePosition() : Vector2{};
}

Vector2 Input::mouseScrollDelta() {
    const InputSystem* s = State();
    return s ? s->wheel() : Vector2{};
}

std::string Input::inputString() {
    const InputSystem* s = State();
    return s ? s->text() : std::string();
}

std::vector<Touch> Input::touches() {
    const InputSystem* s = State();
    return s ? s->Touches() : std::vector<Touch>{};
}

int Input::touchCount() {
    // Builds the whole list just to count it, as GetTouch does to pick one; a loop over many
    // touches is cheaper on a single touches() result.
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index) {
    auto all = touches();
    // Touch{} carries fingerId -1 and phase Canceled.
    if (index < 0 || index >= static_cast<int>(all.size())) return Touch{};
    return all[static_cast<size_t>(index)];
}

void Input::SetScreenSize(int width, int height) {
    if (InputSystem* s = State()) s->SetScreenSize(width, height);
}

int Input::screenWidth() {
    const InputSystem* s = State();
    // Repeats the default of screenWidth_; the two must be changed together, as must the height's.
    return s ? s->screenWidth() : 1280;
}

int Input::screenHeight() {
    const InputSystem* s = State();
    return s ? s->screenHeight() : 720;
}

void Input::SetMouseTouchEmulation(bool on) {
    if (InputSystem* s = State()) s->SetMouseTouchEmulation(on);
}

void Input::Feed(const InputEvent& event) {
    Engine* engine = Engine::Current();
    if (!engine) {
        // Static, so the warning appears once per process rather than for each dropped event.
        static bool warned = false;
        if (!warned) Log::Warning("input event dropped: no engine is running");
        warned = true;
        return;
    }
    // Bypasses State(), so feeding an event does not run due script steps first; the next query or
    // EndOfFrame does.
    engine->GetOrCreateSystem<InputSystem>().Feed(event);
}

void Input::PlayScript(InputScript script) {
    if (Engine* engine = Engine::Current())
        engine->GetOrCreateSystem<InputSystem>().PlayScript(std::move(script));
    else
        Log::Warning("input script not played: no engine is running");
}

bool Input::scriptRunning() {
    // State() syncs first, so a script whose last step falls due now is fed and removed before the
    // answer, which is then false.
    const InputSystem* s = State();
    return s && s->scriptRunning();
}

}  // namespace crashlab
