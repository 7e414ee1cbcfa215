/*
 * Turns JSON text into a list of timed input events and hands them out as frames and game time
 * advance. Load reads a file and passes its text to Parse, which goes through the steps in order
 * and stops at the first bad one, so a caller gets a complete script or none. ReadStep checks one
 * step with the help of a StepReader, which holds the message. An InputScriptPlayer then owns the
 * script, and repeated FeedDue calls deliver each step at most once, measured from the start frame
 * and start time.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace crashlab {

namespace {

using nlohmann::json;

// Collects the first problem; every check returns false once one was found.
class StepReader {
  public:
    // Keeps a reference to the step, so the JSON document must outlive the reader. Index 2 makes
    // every message begin with "steps[2]".
    StepReader(const json& step, size_t index)
        : step_(step), where_("steps[" + std::to_string(index) + "]") {}

    const std::string& error() const { return error_; }

    // Later problems are dropped, since they may only follow from the first. An empty field leaves
    // out the dot: a bad key in step 2 reads "steps[2].key: ...", a fault of the whole step
    // "steps[2]: ...".
    bool Fail(std::string_view field, std::string_view message) {
        if (error_.empty())
            error_ = where_ + (field.empty() ? "" : "." + std::string(field)) + ": " +
                     std::string(message);
        return false;
    }

    bool Has(const char* field) const { return step_.contains(field); }
    // Call it only for a field known to be present; json::at throws for a missing one.
    const json& At(const char* field) const { return step_.at(field); }

    // The match is exact, so "Down" is refused although key names ignore case. A value that is not
    // a string gets the same message as a wrong word.
    std::optional<std::string> Action(std::initializer_list<std::string_view> allowed) {
        if (!Has("action")) {
            Fail("action", "missing; expected " + Alternatives(allowed));
            return std::nullopt;
        }
        const json& a = At("action");
        if (a.is_string())
            for (std::string_view name : allowed)
                if (a.get_ref<const std::string&>() == name) return std::string(name);
        Fail("action", "expected " + Alternatives(allowed) + ", got " + a.dump());
        return std::nullopt;
    }

    std::optional<Vector2> Point(const char* field) {
        const json& p = At(field);
        // The array test has to come first, because the size and the elements mean something only
        // for an array.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            Fail(field, "expected [x, y] in screen pixels, got " + p.dump());
            return std::nullopt;
        }
        return Vector2{p[0].get<float>(), p[1].get<float>()};
    }

  private:
    static std::string Alternatives(std::initializer_list<std::string_view> names) {
        std::string out;
        size_t i = 0;
        for (std::string_view n : names) {
            // Two names give "down" or "up"; three give "down", "up" or "move", with " or " only
            // before the last.
            if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
            out += "\"" + std::string(n) + "\"";
            ++i;
        }
        return out;
    }

    const json& step_;
    std::string where_;
    std::string error_;
};

// The complete set of names a step may use. A new field must be added here as well, or ReadStep
// refuses it before looking at it.
constexpr std::string_view kFields[] = {"frame", "time",   "key",    "pointer",
                                        "wheel", "finger", "button", "action"};

// Returns nothing and sets error at the first failed check; on success error is left alone. The
// checks run from the general to the particular, so later code can rely on one timing field and
// one kind of step.
std::optional<InputScriptStep> ReadStep(const json& j, size_t index, std::string& error) {
    StepReader r(j, index);
    auto fail = [&](std::string_view field, std::string_view message) {
        r.Fail(field, message);
        error = r.error();
        return std::nullopt;
    };
    // For checks inside the reader, which has already noted the problem.
    auto failed = [&] {
        error = r.error();
        return std::nullopt;
    };
    // Must come before the loop over the names: for an array, items() would yield the indexes and
    // the complaint would be about a field "0".
    if (!j.is_object()) return fail("", "expected an object, got " + j.dump());
    for (const auto& [name, value] : j.items()) {
        bool known = false;
        for (std::string_view f : kFields) known |= name == f;
        if (!known) return fail(name, "unknown field");
    }

    InputScriptStep step;
    // Equal answers mean both fields are there or neither is; the message then tells the two
    // apart.
    if (r.Has("frame") == r.Has("time"))
        return fail("", r.Has("frame") ? "give \"frame\" or \"time\", not both"
                                       : "missing \"frame\" or \"time\"");
    if (r.Has("frame")) {
        const json& f = r.At("frame");
        // A number written as 2.0 is a floating-point value to the parser and is refused here,
        // unlike in "time".
        if (!f.is_number_integer() || f.get<int64_t>() < 0)
            return fail("frame", "expected a whole number of frames, 0 or more, got " + f.dump());
        step.byFrame = true;
        step.frame = f.get<uint64_t>();
    } else {
        const json& t = r.At("time");
        if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
            return fail("time", "expected game seconds, 0 or more, got " + t.dump());
        step.byFrame = false;
        step.time = t.get<double>();
    }

    const int kinds = int(r.Has("key")) + int(r.Has("pointer")) + int(r.Has("wheel"));
    if (kinds != 1)
        return fail("", kinds == 0 ? "missing what to do: \"key\", \"pointer\" or \"wheel\""
                                   : "give one of \"key\", \"pointer\" and \"wheel\"");
    // A stray button or finger is an error rather than ignored, so a mistaken step does not
    // silently do something else.
    if (!r.Has("pointer")) {
        if (r.Has("button")) return fail("button", "only pointer steps take a button");
        if (r.Has("finger")) return fail("finger", "only pointer steps take a finger");
    }

    if (r.Has("key")) {
        const json& k = r.At("key");
        std::optional<KeyCode> code;
        // Upper and lower case are alike here. A value that is not a string leaves code empty and
        // ends in the same "unknown key" error.
        if (k.is_string()) code = KeyCodeFromName(k.get_ref<const std::string&>());
        if (!code) return fail("key", "unknown key " + k.dump());
        auto action = r.Action({"down", "up"});
        if (!action) return failed();
        step.event = *action == "down" ? InputEvent::KeyDown(*code) : InputEvent::KeyUp(*code);
    } else if (r.Has("wheel")) {
        if (r.Has("action")) return fail("action", "wheel steps take no action");
        const json& w = r.At("wheel");
        Vector2 amount;
        // A bare number scrolls along the second axis only: 3 becomes {0, 3}. A pair such as [1,
        // 3] sets both.
        if (w.is_number()) {
            amount = {0, w.get<float>()};
        } else {
            auto p = r.Point("wheel");
            if (!p) return failed();
            amount = *p;
        }
        step.event = InputEvent::Wheel(amount);
    } else {
        auto point = r.Point("pointer");
        if (!point) return failed();
        auto action = r.Action({"down", "up", "move"});
        if (!action) return failed();
        if (r.Has("finger")) {
            if (r.Has("button")) return fail("button", "a finger has no buttons");
            const json& f = r.At("finger");
            if (!f.is_number_integer() || f.get<int64_t>() < 0)
                return fail("finger", "expected a finger number, 0 or more, got " + f.dump());
            const int64_t id = f.get<int64_t>();
            step.event = *action == "down" ? InputEvent::FingerDown(id, *point)
                         : *action == "up" ? InputEvent::FingerUp(id, *point)
                                           : InputEvent::FingerMove(id, *point);
        } else {
            // Without a "button" field a press or release is that of the left button.
            int button = 0;
            if (r.Has("button")) {
                const json& b = r.At("button");
                if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 2)
                    return fail("button",
                                "expected 0 (left), 1 (right) or 2 (middle), got " + b.dump());
                // MouseMove takes a position only, so a button given here would be lost.
                if (*action == "move") return fail("button", "a move takes no button");
                button = b.get<int>();
            }
            step.event = *action == "down" ? InputEvent::MouseDown(button, *point)
                         : *action == "up" ? InputEvent::MouseUp(button, *point)
                                           : InputEvent::MouseMove(*point);
        }
    }
    return step;
}

// A null error means the caller wants no message.
bool SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// Accepts a bare list of steps or an object whose sole field is "steps". An empty list is valid
// and gives a script without steps.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        SetError(error, std::string("input script is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    // Points into doc in both layouts, so the loop below need not know which one was used.
    const json* steps = &doc;
    if (doc.is_object()) {
        for (const auto& [name, value] : doc.items())
            if (name != "steps") {
                SetError(error, "input script: unknown field \"" + name + "\"");
                return std::nullopt;
            }
        if (!doc.contains("steps")) {
            SetError(error, "input script: missing \"steps\"");
            return std::nullopt;
        }
        steps = &doc.at("steps");
    }
    if (!steps->is_array()) {
        SetError(error,
                 "input script: expected a list of steps, got " + std::string(steps->type_name()));
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < steps->size(); ++i) {
        std::string problem;
        auto step = ReadStep((*steps)[i], i, problem);
        if (!step) {
            SetError(error, "input script " + problem);
            return std::nullopt;
        }
        script.steps_.push_back(*step);
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string* error) {
    std::string problem;
    auto text = Files::ReadAll(file, &problem);
    if (!text) {
        SetError(error, "cannot read input script " + file.string() + ": " + problem);
        return std::nullopt;
    }
    // Parse reports into the local string even if the caller passed no error, and the file name is
    // put in front afterwards.
    auto script = Parse(*text, &problem);
    if (!script) SetError(error, file.string() + ": " + problem);
    return script;
}

// ---- playback ---------------------------------------------------------------------------------

InputScriptPlayer::InputScriptPlayer(InputScript script, uint64_t startFrame, double startTime)
    : script_(std::move(script)),
      fed_(script_.steps().size(), false),
      remaining_(script_.steps().size()),
      startFrame_(startFrame),
      startTime_(startTime) {}

// Meant to be called again and again as the game advances. Steps due in the same call go out in
// list order, not sorted by their times, and a late call delivers everything that has become due
// since.
void InputScriptPlayer::FeedDue(uint64_t frame, double time,
                                const std::function<void(const InputEvent&)>& feed) {
    if (remaining_ == 0) return;
    const auto& steps = script_.steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (fed_[i]) continue;
        const InputScriptStep& s = steps[i];
        // With startFrame_ 100, a step at frame 5 is due from frame 105 on. The first comparison
        // is needed because the numbers are unsigned: at frame 98 the difference would wrap to a
        // huge value and make every frame step due. Times are compared with a tolerance because
        // floating-point sums may miss the exact value.
        const bool due = s.byFrame ? frame >= startFrame_ && frame - startFrame_ >= s.frame
                                   : time - startTime_ + kTimeTolerance >= s.time;
        if (!due) continue;
        // Marked before the call, so a callback that gets back into FeedDue does not deliver the
        // same step twice.
        fed_[i] = true;
        --remaining_;
        feed(s.event);
    }
}

}  // namespace crashlab
