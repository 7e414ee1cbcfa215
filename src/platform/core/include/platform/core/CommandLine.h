#pragma once
// The game program's command line. Parsing is kept apart from running so that every accepted and
// rejected argument list can be checked without starting the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace crashlab {

// The process exit codes of the game program.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,  // something went wrong while running; a message says what
    kExitUsage = 2,    // the command line or a run file was wrong
};

struct GameOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    bool headless = false;
    std::optional<std::uint64_t> frames;         // run this many frames, then exit
    std::optional<std::uint32_t> seed;           // for the game's random numbers
    std::optional<std::filesystem::path> input;  // an input script to play (JSON)
    // A run file to play (JSON, docs/run-files.md); the report goes to stdout.
    std::optional<std::filesystem::path> run;
    // With a run: a folder for pictures taken along it, every so many game seconds.
    std::optional<std::filesystem::path> screenshots;
    std::optional<double> every;  // game seconds; 0.5 when not given
    // The window's size in points, or a headless canvas's in pixels: width and height.
    std::optional<std::pair<int, int>> size;
    static constexpr unsigned kMinSize = 160;
    static constexpr unsigned kMaxSize = 7680;
    // Developer aids, left out of the usage text. The last frame of a --frames run as PNG: the
    // main camera and the interface, rendered off-screen.
    std::optional<std::filesystem::path> screenshot;
    // Shows the rendering demo scene instead of the game.
    bool demo = false;
};

enum class CommandLineAction { Run, ShowHelp, ShowVersion };

struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::Run;
    GameOptions options;
};

// Reads the arguments after the program name. Options take their value as the next argument or
// after '=' (--frames 5, --frames=5). Each option may appear once. On a mistake returns nullopt
// and puts a short reason naming the offending argument in `error`.
std::optional<ParsedCommandLine> ParseCommandLine(std::span<const std::string_view> args,
                                                  std::string* error = nullptr);

// The --help text: every public option, one per line.
std::string UsageText();
// "crashlab <version>".
std::string VersionText();
// The single stderr line for a usage mistake: "crashlab: <reason>; try --help".
std::string UsageErrorLine(std::string_view reason);

}  // namespace crashlab
