#pragma once
// Input scripts: the keys, pointer moves and wheel turns of a headless run or a test, as JSON.
// Either a list of steps or {"steps": [...]}; each step says when and what:
//
//   { "frame": 12, "key": "Space", "action": "down" }          key down / up (names: KeyCode.h)
//   { "time": 1.5, "pointer": [640, 360], "action": "down" }   mouse: "down", "up" or "move";
//                                                               "button": 0 left (default), 1, 2
//   { "frame": 20, "pointer": [600, 300], "finger": 1, "action": "down" }   a finger instead
//   { "frame": 30, "wheel": -1 }                               wheel steps ([x, y] also works)
//
// "frame" counts engine frames from the start of playback (0 is the first); "time" is game
// seconds since playback started, and the step is fed in the first frame whose game time has
// reached it. Steps due in the same frame are fed in script order. Pointer positions are screen
// pixels with y down. Every field is checked: an error names the step and the field.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace crashlab {

struct InputScriptStep {
    bool byFrame = true;  // else by time
    uint64_t frame = 0;
    double time = 0;
    InputEvent event;
};

class InputScript {
  public:
    static std::optional<InputScript> Parse(std::string_view json, std::string* error = nullptr);
    static std::optional<InputScript> Load(const std::filesystem::path& file,
                                           std::string* error = nullptr);

    void AddAtFrame(uint64_t frame, const InputEvent& event) {
        steps_.push_back({true, frame, 0, event});
    }
    void AddAtTime(double seconds, const InputEvent& event) {
        steps_.push_back({false, 0, seconds, event});
    }
    const std::vector<InputScriptStep>& steps() const { return steps_; }

  private:
    std::vector<InputScriptStep> steps_;
};

// Feeds a script's steps when they fall due.
class InputScriptPlayer {
  public:
    // Time steps are due once game time has come within this much of them, so float rounding
    // in the frame clock does not push a step a frame late.
    static constexpr double kTimeTolerance = 1e-5;

    InputScriptPlayer(InputScript script, uint64_t startFrame, double startTime);

    // Hands every step not fed yet that is due by engine frame `frame` and game time `time`
    // to `feed`, in script order.
    void FeedDue(uint64_t frame, double time, const std::function<void(const InputEvent&)>& feed);
    bool finished() const { return remaining_ == 0; }

  private:
    InputScript script_;
    std::vector<bool> fed_;
    size_t remaining_;
    uint64_t startFrame_;
    double startTime_;
};

}  // namespace crashlab
