/*
 * Turns the program's arguments into a ParsedCommandLine, or into a single error message for the
 * first mistake found. ParseCommandLine splits an argument into a name and a possible value, looks
 * the name up in a constant table and hands the value to Apply, which converts and stores it.
 * Rules about which options go together are checked after the loop, so options may come in any
 * order. Nothing here prints or exits: help, version and error texts are returned as strings for
 * the caller to use.
 */
#include "platform/core/CommandLine.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace crashlab {
namespace {

// Links a row of kOptions to its case in Apply. A new option needs an enumerator, a row, a case
// and its lines in UsageText.
enum class OptionId {
    Help,
    Version,
    DataDir,
    ContentDir,
    Headless,
    Frames,
    Seed,
    Screenshot,
    Demo,
    Input,
    Run,
    Screenshots,
    Every,
    Size
};

struct OptionSpec {
    OptionId id;
    std::string_view name;
    std::string_view shortName;  // empty when there is none
    // Decides whether the parser may consume the next argument as this option's value.
    bool takesValue;
};

// A row's position is also its index in the parser's array of seen options, so the rows may be
// reordered freely but the two must keep the same length.
constexpr OptionSpec kOptions[] = {
    {OptionId::Help, "--help", "-h", false},
    {OptionId::Version, "--version", "", false},
    {OptionId::DataDir, "--data-dir", "", true},
    {OptionId::ContentDir, "--content-dir", "", true},
    {OptionId::Headless, "--headless", "", false},
    {OptionId::Frames, "--frames", "", true},
    {OptionId::Seed, "--seed", "", true},
    {OptionId::Screenshot, "--screenshot", "", true},
    {OptionId::Demo, "--demo", "", false},
    {OptionId::Input, "--input", "", true},
    {OptionId::Run, "--run", "", true},
    {OptionId::Screenshots, "--screenshots", "", true},
    {OptionId::Every, "--every", "", true},
    {OptionId::Size, "--size", "", true},
};

// Matches whole names only, so "--head" does not find --headless. The result points into kOptions,
// which lets the caller compute the row's index from it.
const OptionSpec* FindOption(std::string_view name) {
    // The check for an empty shortName matters when the argument itself is empty: "" would
    // otherwise equal the blank short name of --version.
    for (const OptionSpec& option : kOptions)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    return nullptr;
}

// A plain decimal number: no sign, no spaces, no base prefix, nothing after the digits.
template <class Unsigned>
std::optional<Unsigned> ParseDecimal(std::string_view text) {
    Unsigned value{};
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars takes no minus sign, and it reports a number that is too
    // large instead of wrapping it: "4294967296" fails as a 32-bit value.
    auto [stop, ec] = std::from_chars(text.data(), end, value, 10);
    // Parsing stops quietly at the first character that is not a digit, so "12x" is caught only by
    // comparing stop with end.
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A plain decimal number of seconds above 0 and at most an hour: "0.5", "2", "1e-1".
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Written as !(value > 0) so that "nan", which from_chars accepts, is rejected as well; "inf"
    // fails the upper limit.
    if (text.empty() || ec != std::errc() || stop != end || !(value > 0) || value > 3600)
        return std::nullopt;
    return value;
}

// "WIDTHxHEIGHT", each a plain decimal from kMinSize to kMaxSize: "1920x1080".
std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    // Splits at the first 'x'. In "800x600x2" the height text becomes "600x2", which ParseDecimal
    // then refuses.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseDecimal<unsigned>(text.substr(0, x));
    const auto h = ParseDecimal<unsigned>(text.substr(x + 1));
    // A number that did not parse arrives as nullopt and counts as not fitting, so both values are
    // present when they are dereferenced below.
    auto fits = [](std::optional<unsigned> v) {
        return v && *v >= GameOptions::kMinSize && *v <= GameOptions::kMaxSize;
    };
    if (!fits(w) || !fits(h)) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(*w), static_cast<int>(*h)};
}

// Returns false in every case, so a caller can store the message and fail in one return statement.
// A null error pointer drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Stores one option in out. For an option that takes no value, value is empty and ignored. On
// false the error has been reported and out may hold the options before this one; ParseCommandLine
// then discards it.
bool Apply(const OptionSpec& option, std::string_view value, ParsedCommandLine& out,
           std::string* error) {
    GameOptions& o = out.options;
    switch (option.id) {
        case OptionId::Help:
            out.action = CommandLineAction::ShowHelp;
            return true;
        case OptionId::Version:
            // Help wins over version in either order: "--help --version" keeps ShowHelp here, and
            // "--version --help" is overwritten by the case above.
            if (out.action != CommandLineAction::ShowHelp)
                out.action = CommandLineAction::ShowVersion;
            return true;
        case OptionId::Headless:
            o.headless = true;
            return true;
        case OptionId::Demo:
            o.demo = true;
            return true;
        case OptionId::DataDir:
        case OptionId::ContentDir:
        case OptionId::Screenshot:
        case OptionId::Input:
        case OptionId::Run:
        case OptionId::Screenshots: {
            // An empty value can come from "--data-dir=" or from an empty argument after the
            // option, so the check is needed for both forms.
            if (value.empty())
                return Fail(error, std::string(option.name) + " needs a path, not an empty value");
            // The path owns a copy of the text and does not depend on the argument's storage.
            // Whether it exists is not checked here.
            std::filesystem::path path{std::string(value)};
            if (option.id == OptionId::DataDir) o.dataDir = path;
            if (option.id == OptionId::ContentDir) o.contentDir = path;
            if (option.id == OptionId::Screenshot) o.screenshot = path;
            if (option.id == OptionId::Input) o.input = path;
            if (option.id == OptionId::Run) o.run = path;
            if (option.id == OptionId::Screenshots) o.screenshots = path;
            return true;
        }
        case OptionId::Every: {
            auto seconds = ParseSeconds(value);
            if (!seconds)
                return Fail(error, "invalid value " + Quoted(value) +
                                       " for --every: expected game seconds above 0, such as 0.5");
            o.every = *seconds;
            return true;
        }
        case OptionId::Size: {
            auto size = ParseSize(value);
            if (!size)
                return Fail(error, "invalid value " + Quoted(value) +
                                       " for --size: expected WIDTHxHEIGHT, each from " +
                                       std::to_string(GameOptions::kMinSize) + " to " +
                                       std::to_string(GameOptions::kMaxSize) +
                                       ", such as 1920x1080");
            o.size = *size;
            return true;
        }
        case OptionId::Frames: {
            auto frames = ParseDecimal<std::uint64_t>(value);
            // Zero parses as a number but is refused, so a stored frame count is at least 1.
            if (!frames || *frames == 0)
                return Fail(error, "invalid value " + Quoted(value) +
                                       " for --frames: expected a whole number of at least 1");
            o.frames = *frames;
            return true;
        }
        case OptionId::Seed: {
            auto seed = ParseDecimal<std::uint32_t>(value);
            // Unlike the frame count, 0 is a valid seed; only text that does not parse or fit in
            // 32 bits is refused.
            if (!seed)
                return Fail(error, "invalid value " + Quoted(value) +
                                       " for --seed: expected a whole number from 0 to " +
                                       std::to_string(std::numeric_limits<std::uint32_t>::max()));
            o.seed = *seed;
            return true;
        }
    }
    // Each enumerator returns from its own case, so this is reached only by an id without one.
    // Leaving out a default label lets compilers warn about a forgotten case.
    return Fail(error, "unhandled option " + Quoted(option.name));
}

}  // namespace

// The first element is parsed like the others, so the caller must leave out the program's name. On
// failure the result is nullopt and error, if not null, holds the reason; on success error is left
// untouched.
std::optional<ParsedCommandLine> ParseCommandLine(std::span<const std::string_view> args,
                                                  std::string* error) {
    auto reject = [error](std::string message) -> std::optional<ParsedCommandLine> {
        Fail(error, std::move(message));
        return std::nullopt;
    };
    ParsedCommandLine out;
    // One flag per table row rather than per spelling, so "-h --help" counts as the same option
    // given twice.
    bool seen[std::size(kOptions)] = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only the first '=' of a long option splits it: "--data-dir=a=b" has the value "a=b". A
        // short form is looked up whole, so "-h=1" is an unknown option. Without '=', substr up to
        // npos keeps the entire argument.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);

        const OptionSpec* option = FindOption(name);
        if (!option) {
            // Bare words, an empty argument and a lone "-" are reported as unexpected, while
            // anything else starting with a dash is reported as an unknown option, quoted without
            // its value.
            if (!arg.starts_with("-") || arg == "-")
                return reject("unexpected argument " + Quoted(arg));
            return reject("unknown option " + Quoted(name));
        }
        const size_t index = static_cast<size_t>(option - kOptions);
        if (seen[index]) return reject(std::string(option->name) + " given more than once");
        seen[index] = true;

        std::string_view value;
        if (option->takesValue) {
            // A value after '=' takes precedence even when empty, so "--run= x" never takes "x" as
            // the path. In the separate form a single dash is allowed: "--frames -5" passes "-5"
            // on, and Apply reports it as an invalid number.
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                // A following option is far more likely a forgotten value than a path that
                // starts with "--"; such a path can still be given as --option=--path.
                value = args[++i];
            } else {
                return reject(std::string(option->name) + " needs a value");
            }
        } else if (equals != std::string_view::npos) {
            return reject(std::string(option->name) + " takes no value");
        }
        if (!Apply(*option, value, out, error)) return std::nullopt;
    }
    // Apply refuses 0 for --frames and --every, so a given value of either never reads as absent
    // in the checks below.
    const GameOptions& o = out.options;
    if (o.screenshot && !o.frames)
        return reject("--screenshot needs --frames, to know which frame to save");
    // A run lasts until it is over, and takes its pictures along the way.
    if (o.run && o.frames) return reject("--run plays until the run is over; leave out --frames");
    if (o.run && o.screenshot) return reject("--run takes pictures with --screenshots DIR");
    if (o.run && o.demo) return reject("--run and --demo show different scenes; choose one");
    if (o.screenshots && !o.run && !o.frames)
        return reject("--screenshots needs --run or --frames, to know when to stop");
    if (o.screenshots && o.screenshot)
        return reject("--screenshot saves one picture, --screenshots a series; choose one");
    // A --screenshots that gets this far already has --run or --frames with it, so --every needs
    // no check of its own for those.
    if (o.every && !o.screenshots) return reject("--every needs --screenshots");
    return out;
}

// Written by hand, not built from kOptions, so names, defaults and limits here must be kept in
// step with the code.
std::string UsageText() {
    return "Usage: crashlab [options]\n"
           "\n"
           "Options:\n"
           "  -h, --help             show this help and exit\n"
           "      --version          print the version and exit\n"
           "      --data-dir DIR     keep saved files (settings, levels, replays) in DIR\n"
           "                         (default: $XDG_DATA_HOME/crashlab, else\n"
           "                         ~/.local/share/crashlab)\n"
           "      --content-dir DIR  read the game's content from DIR\n"
           "      --headless         run without a window, until interrupted or --frames are\n"
           "                         done\n"
           "      --frames N         run N frames, then exit; with --headless every frame is\n"
           "                         exactly 1/60 s of game time and runs as fast as possible\n"
           "      --seed N           seed the game's random numbers (0 to 4294967295)\n"
           "      --input FILE       play the keys and pointer moves of an input script\n"
           "                         (JSON; see docs/input.md)\n"
           "      --run FILE         play the set-up of a run file (JSON; see\n"
           "                         docs/run-files.md) until the run is over, then print its\n"
           "                         report (JSON) on stdout; with --headless every frame is\n"
           "                         1/60 s of game time and runs as fast as possible\n"
           "      --screenshots DIR  with --run: save run_0000.png, run_0001.png, ... in DIR,\n"
           "                         from the launch to the end of the run; with --frames:\n"
           "                         save shot_0000.png, ... from the first frame on, every\n"
           "                         --every seconds of real time\n"
           "      --every SECONDS    with --screenshots: game seconds between pictures\n"
           "                         (default 0.5)\n"
           "      --size WxH         the window's size in points, or the headless pictures'\n"
           "                         size in pixels (default: the size the window last had,\n"
           "                         else 1280x720)\n"
           "      --screenshot FILE  with --frames: save the last frame as a PNG picture in\n"
           "                         FILE\n"
           "      --demo             show the rendering demo scene instead of the game (for\n"
           "                         developers)\n"
           "\n"
           "Values may also be written as --option=VALUE.\n"
           "Exit status: 0 on success, 1 on a runtime failure, 2 on a command line mistake or\n"
           "a bad run file.\n";
}

std::string VersionText() {
    // The left side is made a std::string first, because two string literals cannot be joined with
    // +.
    return std::string("crashlab ") + CRASHLAB_VERSION;
}

// The reason is a message from ParseCommandLine. The result has no line break at its end.
std::string UsageErrorLine(std::string_view reason) {
    return "crashlab: " + std::string(reason) + "; try --help";
}

}  // namespace crashlab
