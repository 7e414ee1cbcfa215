// Keys, mouse, wheel and touches per frame; touches made from the mouse; input scripts.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyCode.h"
#include "platform/storage/Files.h"

namespace crashlab::testing {
namespace {

// Asks its question in Update and in LateUpdate of every frame and keeps the Update answers.
class Probe : public Behaviour {
  public:
    // Must be set before the first frame in which the probe is enabled: calling an empty
    // std::function throws. It runs twice a frame, so a question may not change what it asks
    // about.
    std::function<std::string()> ask;
    std::vector<std::string> answers;
    // Once false it stays false, so a single disagreement in the test is enough to fail TearDown.
    bool lateAgreed = true;
    void Update() override { answers.push_back(ask()); }
    // Update has run earlier in the frame, so back() is this frame's answer.
    void LateUpdate() override { lateAgreed &= ask() == answers.back(); }
};

class InputTest : public EngineTest {
  protected:
    Probe* probe = GameObject::Create("Probe")->AddComponent<Probe>();

    void Ask(std::function<std::string()> question) { probe->ask = std::move(question); }
    // Needs at least one finished frame, as back() on an empty list is undefined.
    std::string Last() const { return probe->answers.back(); }
    // Every test on this fixture gets this check without asking for it: what Update was told must
    // still hold in LateUpdate.
    void TearDown() override { EXPECT_TRUE(probe->lateAgreed) << "answers changed within a frame"; }
};

// Three fixed places: pressed this frame, held now, released this frame. A fresh press reads DH-,
// a key merely held -H-, and a release --U.
std::string KeyState(KeyCode key) {
    std::string s;
    s += Input::GetKeyDown(key) ? "D" : "-";
    s += Input::GetKey(key) ? "H" : "-";
    s += Input::GetKeyUp(key) ? "U" : "-";
    return s;
}

// Writes id, phase, position and movement, as in 0:Moved@110,97 d10,-3. The phase value is the
// index into kPhases, so the names must stay in the order of the enum. The casts cut off
// fractions.
std::string Describe(const Touch& t) {
    static const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y)) + " d" +
           std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
           std::to_string(static_cast<int>(t.deltaPosition.y));
}

std::string TouchState() {
    std::string s;
    for (const Touch& t : Input::touches()) s += (s.empty() ? "" : " ") + Describe(t);
    return s.empty() ? "none" : s;
}

// ---- keys and mouse ------------------------------------------------------------------------

TEST_F(InputTest, KeyDownAndUpLastExactlyTheFrameTheEventArrivedIn) {
    Ask([] { return KeyState(KeyCode::Space); });
    // One answer is added per frame, so the seven Frame calls match the seven expected strings in
    // turn; this one, before any event, gives the first ---.
    Frame();
    Input::Feed(InputEvent::KeyDown(KeyCode::Space));
    Frame();
    Frame();
    InputEvent repeat = InputEvent::KeyDown(KeyCode::Space);
    repeat.repeat = true;
    Input::Feed(repeat);                               // auto-repeat is no new press
    Input::Feed(InputEvent::KeyDown(KeyCode::Space));  // nor is a second down while held
    Frame();
    Input::Feed(InputEvent::KeyUp(KeyCode::Space));
    Frame();
    Frame();
    Input::Feed(InputEvent::KeyUp(KeyCode::Space));  // released already
    Frame();
    EXPECT_EQ(probe->answers,
              (std::vector<std::string>{"---", "DH-", "-H-", "-H-", "--U", "---", "---"}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesShowBoth) {
    // The key is up again by the time the frame asks, so held is already false while both edges
    // are kept: D-U. anyKeyDown follows the press edge, not the held state.
    Ask([] { return KeyState(KeyCode::KeypadMinus) + (Input::anyKeyDown() ? " any" : ""); });
    Input::Feed(InputEvent::KeyDown(KeyCode::KeypadMinus));
    Input::Feed(InputEvent::KeyUp(KeyCode::KeypadMinus));
    Frame();
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{"D-U any", "---"}));
}

TEST_F(InputTest, EventFedDuringAFrameCountsForTheRestOfThatFrame) {
    class Feeder : public Behaviour {
      public:
        void Update() override {
            // The press is fed in the second frame, as frameCount() is 0 in the first; hence the
            // --- before DH- in the list below.
            if (Time::frameCount() == 1) Input::Feed(InputEvent::KeyDown(KeyCode::Backspace));
        }
    };
    GameObject::Create("Feeder")->AddComponent<Feeder>();
    std::vector<std::string> late;
    class LateProbe : public Behaviour {
      public:
        std::vector<std::string>* out = nullptr;
        // LateUpdate comes after the frame's Update calls, so this sees the press from Feeder
        // whatever order the objects update in.
        void LateUpdate() override { out->push_back(KeyState(KeyCode::Backspace)); }
    };
    GameObject::Create("Late")->AddComponent<LateProbe>()->out = &late;
    // The probe may update before Feeder does, and a question about the key could then change its
    // answer within the frame and fail TearDown. A constant cannot.
    Ask([] { return std::string("unused"); });
    Frames(3);
    EXPECT_EQ(late, (std::vector<std::string>{"---", "DH-", "-H-"}));
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
    Ask([] {
        // The same pointer is also read with y counted from the bottom: on a screen 720 high, 220
        // from the top is 500 up and 240 is 480.
        const Vector2 p = Input::mousePosition(), up = Input::mousePositionYUp();
        const Vector2 w = Input::mouseScrollDelta();
        std::string s;
        for (int b = 0; b < 3; ++b)
            s += std::string(Input::GetMouseButtonDown(b) ? "D" : "-") +
                 (Input::GetMouseButton(b) ? "H" : "-") + (Input::GetMouseButtonUp(b) ? "U" : "-") +
                 " ";
        return s + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " up " +
               std::to_string(int(up.y)) + " wheel " + std::to_string(int(w.y));
    });
    Input::Feed(InputEvent::MouseMove({100, 200}));
    // A button event carries its own position, which replaces the one from the move before it.
    Input::Feed(InputEvent::MouseDown(1, {110, 220}));
    Input::Feed(InputEvent::Wheel({0, 1}));
    // Wheel events between two frames add up, 1 + 2 = 3, and the sum starts again from zero for
    // the next frame.
    Input::Feed(InputEvent::Wheel({0, 2}));
    Frame();
    Input::Feed(InputEvent::MouseUp(1, {120, 240}));
    Input::Feed(InputEvent::MouseDown(2, {120, 240}));
    Frame();
    Input::Feed(InputEvent::Wheel({0, -1}));
    Frame();
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{
                                  "--- DH- --- 110,220 up 500 wheel 3",
                                  "--- --U DH- 120,240 up 480 wheel 0",
                                  "--- --- -H- 120,240 up 480 wheel -1",
                                  "--- --- -H- 120,240 up 480 wheel 0",
                              }));
}

TEST_F(InputTest, AnyKeyCoversKeysAndMouseButtons) {
    Ask([] {
        return std::string(Input::anyKeyDown() ? "D" : "-") + (Input::anyKey() ? "H" : "-");
    });
    Frame();
    Input::Feed(InputEvent::MouseDown(0, {1, 1}));
    Frame();
    Frame();
    // One button goes up and a key goes down between the same two frames, so the new press gives D
    // again although something was held in the frame before.
    Input::Feed(InputEvent::MouseUp(0, {1, 1}));
    Input::Feed(InputEvent::KeyDown(KeyCode::A));
    Frame();
    Input::Feed(InputEvent::KeyUp(KeyCode::A));
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{"--", "DH", "-H", "DH", "--"}));
}

TEST_F(InputTest, EachEngineHasItsOwnInput) {
    Input::Feed(InputEvent::KeyDown(KeyCode::Return));
    Ask([] { return KeyState(KeyCode::Return); });
    Frame();
    {
        TestClock otherClock;
        Engine other(&otherClock);
        // While the second engine lives, Input speaks for it, so the Return held in the fixture's
        // engine does not show. When the block ends, the calls reach the first engine again, its
        // state as it was.
        EXPECT_FALSE(Input::GetKey(KeyCode::Return));
        Input::Feed(InputEvent::KeyDown(KeyCode::Escape));
        EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    }
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(KeyCodeTest, NamesRoundTripAndIgnoreCase) {
    for (KeyCode k : {KeyCode::Space, KeyCode::Backspace, KeyCode::Escape, KeyCode::Return,
                      KeyCode::UpArrow, KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9,
                      KeyCode::KeypadMinus, KeyCode::KeypadPlus, KeyCode::LeftControl}) {
        ASSERT_FALSE(KeyName(k).empty()) << static_cast<int>(k);
        EXPECT_EQ(KeyCodeFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyCodeFromName("keypadplus"), KeyCode::KeypadPlus);
    EXPECT_EQ(KeyCodeFromName("SPACE"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("Spacebar"), std::nullopt);
    EXPECT_EQ(static_cast<int>(KeyCode::Space), 44) << "SDL's scancode numbers";
}

// ---- touches ---------------------------------------------------------------------------------

TEST_F(InputTest, LeftButtonIsOneFinger) {
    Ask(TouchState);
    Input::Feed(InputEvent::MouseDown(0, {100, 100}));
    Frame();
    Input::Feed(InputEvent::MouseMove({104, 100}));
    // The two moves before this frame become one Moved, measured from the position of the last
    // frame: 110 - 100 = 10 and 97 - 100 = -3.
    Input::Feed(InputEvent::MouseMove({110, 97}));
    Frame();
    Frame();
    Input::Feed(InputEvent::MouseUp(0, {110, 97}));
    Frame();
    Frame();
    Input::Feed(InputEvent::MouseDown(1, {5, 5}));  // other buttons are no finger
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{
                                  "0:Began@100,100 d0,0",
                                  "0:Moved@110,97 d10,-3",
                                  "0:Stationary@110,97 d0,0",
                                  "0:Ended@110,97 d0,0",
                                  "none",
                                  "none",
                              }));
}

TEST_F(InputTest, ControlDragPinchesWithAFingerMirroredAboutThePressPoint) {
    Ask(TouchState);
    Input::Feed(InputEvent::KeyDown(KeyCode::LeftControl));
    Input::Feed(InputEvent::MouseDown(0, {200, 200}));
    Frame();
    // The mirrored finger sits at twice the press point less the pointer: 2 * 200 - 250 = 150 and
    // 2 * 200 - 210 = 190.
    Input::Feed(InputEvent::MouseMove({250, 210}));
    Frame();
    Input::Feed(InputEvent::KeyUp(KeyCode::LeftControl));  // the mirrored finger lifts
    Frame();
    // The press point is still (200, 200), so the second finger returns at 2 * 200 - 230 = 170. It
    // is a new touch, Began with no movement, while finger 0 goes on.
    Input::Feed(InputEvent::MouseMove({230, 200}));
    Input::Feed(InputEvent::KeyDown(KeyCode::RightControl));  // and comes back mirrored
    Frame();
    Input::Feed(InputEvent::MouseUp(0, {230, 200}));
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{
                                  "0:Began@200,200 d0,0 1:Began@200,200 d0,0",
                                  "0:Moved@250,210 d50,10 1:Moved@150,190 d-50,-10",
                                  "0:Stationary@250,210 d0,0 1:Ended@150,190 d0,0",
                                  "0:Moved@230,200 d-20,-10 1:Began@170,200 d0,0",
                                  "0:Ended@230,200 d0,0 1:Ended@170,200 d0,0",
                              }));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(InputTest, QuickTapIsSeenAsBeganThenEnded) {
    Ask(TouchState);
    Input::Feed(InputEvent::MouseDown(0, {10, 20}));
    Input::Feed(InputEvent::MouseUp(0, {10, 20}));
    // A touch has one phase per frame, so the release that arrived with the press waits for the
    // second frame; the third shows none.
    Frames(3);
    EXPECT_EQ(probe->answers,
              (std::vector<std::string>{"0:Began@10,20 d0,0", "0:Ended@10,20 d0,0", "none"}));
}

TEST_F(InputTest, FingersGetSmallIdsAndTouchMadeMouseEventsAddNone) {
    Ask(TouchState);
    // The large ids from the device turn into 0 and 1, in the order the fingers came down.
    Input::Feed(InputEvent::FingerDown(90001, {10, 10}));
    Input::Feed(InputEvent::FingerDown(90002, {20, 20}));
    // SDL's mouse made up from the first finger moves the pointer but is no extra touch.
    InputEvent synthetic = InputEvent::MouseDown(0, {10, 10});
    synthetic.fromTouch = true;
    Input::Feed(synthetic);
    Frame();
    Input::Feed(InputEvent::FingerUp(90001, {12, 10}));
    Frame();
    // Finger 0 ended in the frame before, so its id is free and this new finger takes it. The list
    // goes by arrival: the older finger 1 still comes first.
    Input::Feed(InputEvent::FingerDown(90003, {30, 30}));
    Frame();
    EXPECT_EQ(probe->answers, (std::vector<std::string>{
                                  "0:Began@10,10 d0,0 1:Began@20,20 d0,0",
                                  "0:Ended@12,10 d2,0 1:Stationary@20,20 d0,0",
                                  "1:Stationary@20,20 d0,0 0:Began@30,30 d0,0",
                              }));
    // The made-up press was fed with no release, so the button is still held though it gave no
    // touch.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchEmulationCanBeSwitchedOff) {
    Ask(TouchState);
    Input::Feed(InputEvent::MouseDown(0, {1, 2}));
    Frame();
    // Switching off in mid-press ends the finger in the next frame instead of leaving it down;
    // later presses then make no touch.
    Input::SetMouseTouchEmulation(false);
    Frame();
    Input::Feed(InputEvent::MouseUp(0, {1, 2}));
    Input::Feed(InputEvent::MouseDown(0, {1, 2}));
    Frame();
    EXPECT_EQ(probe->answers,
              (std::vector<std::string>{"0:Began@1,2 d0,0", "0:Ended@1,2 d0,0", "none"}));
}

// ---- SDL events ------------------------------------------------------------------------------

TEST_F(InputTest, SdlEventsBecomeInputEvents) {
    Ask([] {
        const Vector2 p = Input::mousePosition();
        return KeyState(KeyCode::KeypadPlus) + " right " +
               (Input::GetMouseButtonDown(1) ? "D" : "-") + " at " + std::to_string(int(p.x)) +
               "," + std::to_string(int(p.y)) + " wheel " +
               std::to_string(int(Input::mouseScrollDelta().y)) + " " + TouchState();
    });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_KP_PLUS;
    EXPECT_TRUE(FeedSdlEvent(e));

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;  // SDL's 3, our 1
    e.button.x = 30;
    e.button.y = 40;
    EXPECT_TRUE(FeedSdlEvent(e));

    e = {};
    e.type = SDL_MOUSEWHEEL;
    // The flipped direction reverses the sign: 2 comes out as -2.
    e.wheel.preciseY = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling: report the intent
    EXPECT_TRUE(FeedSdlEvent(e));

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // Turned into pixels on a 1280 by 720 screen: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    e.tfinger.x = 0.5f;  // fractions of the screen
    e.tfinger.y = 0.25f;
    EXPECT_TRUE(FeedSdlEvent(e));

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;  // what SDL makes up from that finger
    e.button.button = SDL_BUTTON_LEFT;
    // This id marks a mouse event SDL derived from a touch. It moves the pointer from 30,40 to
    // 640,180, yet the expected string has one touch only.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.x = 640;
    e.button.y = 180;
    EXPECT_TRUE(FeedSdlEvent(e));

    e = {};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(FeedSdlEvent(e));

    Frame();
    EXPECT_EQ(Last(), "DH- right D at 640,180 wheel -2 0:Began@640,180 d0,0");
}

// ---- input scripts ---------------------------------------------------------------------------

TEST(InputScriptTest, ParsesEveryKindOfStep) {
    std::string error;
    auto script = InputScript::Parse(R"({"steps": [
        {"frame": 12, "key": "Space", "action": "down"},
        {"time": 1.5, "pointer": [640, 360], "action": "down"},
        {"frame": 13, "pointer": [600, 300], "action": "up", "button": 1},
        {"frame": 14, "pointer": [1, 2], "action": "move"},
        {"frame": 20, "pointer": [5, 6], "finger": 2, "action": "down"},
        {"frame": 30, "wheel": -1},
        {"frame": 31, "wheel": [2, 0.5]}
    ]})",
                                     &error);
    ASSERT_TRUE(script) << error;
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 7u);
    EXPECT_TRUE(s[0].byFrame);
    EXPECT_EQ(s[0].frame, 12u);
    EXPECT_EQ(s[0].event.type, InputEventType::KeyDown);
    EXPECT_EQ(s[0].event.key, KeyCode::Space);
    EXPECT_FALSE(s[1].byFrame);
    EXPECT_DOUBLE_EQ(s[1].time, 1.5);
    // A pointer step without a finger is a mouse event, and without a button it means button 0;
    // naming a finger, as in s[4], makes it a finger event.
    EXPECT_EQ(s[1].event.type, InputEventType::MouseDown);
    EXPECT_EQ(s[1].event.button, 0);
    EXPECT_EQ(s[1].event.position, (Vector2{640, 360}));
    EXPECT_EQ(s[2].event.type, InputEventType::MouseUp);
    EXPECT_EQ(s[2].event.button, 1);
    EXPECT_EQ(s[3].event.type, InputEventType::MouseMove);
    EXPECT_EQ(s[4].event.type, InputEventType::FingerDown);
    EXPECT_EQ(s[4].event.finger, 2);
    EXPECT_EQ(s[5].event.type, InputEventType::MouseWheel);
    // A single wheel number is vertical; a pair gives x and y.
    EXPECT_EQ(s[5].event.wheel, (Vector2{0, -1}));
    EXPECT_EQ(s[6].event.wheel, (Vector2{2, 0.5f}));

    // A bare list works too.
    EXPECT_TRUE(InputScript::Parse(R"([{"frame": 0, "key": "a", "action": "up"}])", &error))
        << error;
}

TEST(InputScriptTest, ErrorsNameTheStepAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each row pairs a script with text its error must contain. Where one step is at fault that
    // text has its index, as in steps[1].action, where the first step is valid and the second
    // lacks its action.
    const Case cases[] = {
        {R"([{"frame": 1, "key": "Spcae", "action": "down"}])",
         R"(steps[0].key: unknown key "Spcae")"},
        {R"([{"frame": 1, "key": "Space", "action": "down"}, {"frame": 2, "key": "Space"}])",
         R"(steps[1].action: missing; expected "down" or "up")"},
        {R"([{"frame": 1, "key": "Space", "action": "move"}])",
         R"(steps[0].action: expected "down" or "up", got "move")"},
        {R"([{"frame": 1, "pointer": [1, 2], "action": "press"}])",
         R"(steps[0].action: expected "down", "up" or "move", got "press")"},
        {R"([{"frame": 1, "time": 2, "wheel": 1}])",
         R"(steps[0]: give "frame" or "time", not both)"},
        {R"([{"wheel": 1}])", R"(steps[0]: missing "frame" or "time")"},
        {R"([{"frame": -1, "wheel": 1}])", "steps[0].frame: expected a whole number"},
        {R"([{"frame": 1.5, "wheel": 1}])", "steps[0].frame: expected a whole number"},
        {R"([{"time": "soon", "wheel": 1}])", "steps[0].time: expected game seconds"},
        {R"([{"frame": 1, "pointer": [1], "action": "down"}])",
         "steps[0].pointer: expected [x, y]"},
        {R"([{"frame": 1, "pointer": [1, 2], "action": "down", "button": 3}])",
         "steps[0].button: expected 0 (left), 1 (right) or 2 (middle), got 3"},
        {R"([{"frame": 1, "key": "A", "action": "down", "button": 1}])",
         "steps[0].button: only pointer steps take a button"},
        {R"([{"frame": 1, "wheel": 1, "action": "down"}])",
         "steps[0].action: wheel steps take no action"},
        {R"([{"frame": 1, "wheel": 1, "kye": "A"}])", "steps[0].kye: unknown field"},
        {R"([{"frame": 1}])", R"(steps[0]: missing what to do: "key", "pointer" or "wheel")"},
        {R"([{"frame": 1, "key": "A", "wheel": 1, "action": "down"}])",
         R"(steps[0]: give one of "key", "pointer" and "wheel")"},
        {R"([3])", "steps[0]: expected an object, got 3"},
        {R"({"steps": 3})", "expected a list of steps"},
        {R"({"stepz": []})", R"(unknown field "stepz")"},
        {R"([{"frame": 1,)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST(InputScriptTest, LoadNamesTheFile) {
    ScratchDir dir;
    std::string error;
    EXPECT_FALSE(InputScript::Load(dir.path() / "missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;

    const auto file = dir.path() / "bad.json";
    // The file is valid JSON, so the failure comes from checking the step, and the message joins
    // the file name to the step and field.
    ASSERT_TRUE(Files::AtomicSave(file, R"([{"frame": 0, "key": "Nope", "action": "down"}])"));
    EXPECT_FALSE(InputScript::Load(file, &error));
    EXPECT_NE(error.find("bad.json: input script steps[0].key"), std::string::npos) << error;
}

TEST_F(InputTest, ScriptStepsByFrameArriveInTheirFrame) {
    InputScript script;
    // Frames 3, 0 and 5 are added in that order, yet each step arrives in its own frame: counting
    // from 0, answer n of the list belongs to frame n.
    script.AddAtFrame(3, InputEvent::KeyUp(KeyCode::Space));
    script.AddAtFrame(0, InputEvent::KeyDown(KeyCode::Space));
    script.AddAtFrame(5, InputEvent::MouseDown(0, {5, 5}));
    Input::PlayScript(script);
    Ask([] { return KeyState(KeyCode::Space) + (Input::GetMouseButtonDown(0) ? " click" : ""); });
    EXPECT_TRUE(Input::scriptRunning());
    Frames(7);
    EXPECT_EQ(probe->answers,
              (std::vector<std::string>{"DH-", "-H-", "-H-", "--U", "---", "--- click", "---"}));
    // The last step was due in frame 5, so after seven frames nothing is left to play.
    EXPECT_FALSE(Input::scriptRunning());
}

TEST_F(InputTest, ScriptStepsByTimeArriveWhenGameTimeReachesThem) {
    auto script = InputScript::Parse(R"([
        {"time": 0.5, "key": "A", "action": "down"},
        {"time": 0.6, "key": "A", "action": "up"},
        {"time": 1.5, "key": "B", "action": "down"},
        {"frame": 9, "key": "C", "action": "down"}
    ])");
    ASSERT_TRUE(script);
    Input::PlayScript(*script);
    Ask([] {
        std::string s;
        for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::C})
            if (Input::GetKeyDown(k) || Input::GetKeyUp(k))
                s += std::string(KeyName(k)) + (Input::GetKeyDown(k) ? "v" : "^");
        return s;
    });
    Frames(2, 0.25);  // game time 0.25, 0.5
    // The step at 0.6 falls between two frames and arrives in the first frame whose game time has
    // passed it.
    Frames(1, 0.25);  // 0.75
    Time::SetTimeScale(0);
    Frames(4, 0.25);  // paused: time steps wait, frame steps do not care
    Time::SetTimeScale(0.5f);
    // Half speed adds 0.125 s a frame. Game time reaches 1.5 in the sixth, the thirteenth frame in
    // all, where B goes down; C is bound to frame 9 and comes before it, although listed after.
    Frames(6, 0.25);  // 0.875 ... 1.5
    EXPECT_EQ(probe->answers, (std::vector<std::string>{"", "Av", "A^", "", "", "", "", "", "",
                                                        "Cv", "", "", "Bv"}));
}

TEST_F(InputTest, ScriptStepsNobodyAskedAboutStillChangeWhatIsHeld) {
    InputScript script;
    script.AddAtFrame(1, InputEvent::KeyDown(KeyCode::Tab));
    Input::PlayScript(script);
    // The disabled probe asks nothing during the frames, and the script's events must be taken in
    // all the same.
    probe->SetEnabled(false);
    Ask([] { return std::string(); });
    Frames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::Tab));
    // The press came in frame 1, and frame 2 has run since, so its edge is over.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Tab));
}

}  // namespace
}  // namespace crashlab::testing
