// The game program's command line: what is accepted, what is refused and how refusals read.
#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace crashlab {
namespace {

using Args = std::vector<std::string_view>;

// Wraps the list in a span so that a test can write its arguments as a brace list. The span only
// views the vector, and the string views only view their text, so both must live until the call
// returns, which temporaries in the call expression do. Leave error null where only the result
// matters.
std::optional<ParsedCommandLine> Parse(const Args& args, std::string* error = nullptr) {
    return ParseCommandLine(std::span<const std::string_view>(args), error);
}

// Puts each argument in its own brackets, so that empty values and stray blanks stay visible in a
// failure trace: {"--frames", " 5"} gives "[--frames][ 5]" and {"--frames", ""} gives
// "[--frames][]".
std::string Joined(const Args& args) {
    std::string out;
    for (std::string_view a : args) out += "[" + std::string(a) + "]";
    return out;
}

TEST(CommandLineTest, NoArgumentsRunsWithDefaults) {
    // An empty list is a valid command line, not a mistake. The assertion on the result has to
    // come before the first use of parsed, since a refusal leaves nothing to dereference.
    auto parsed = Parse({});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->action, CommandLineAction::Run);
    const GameOptions& o = parsed->options;
    EXPECT_FALSE(o.headless);
    // These options must be unset rather than zero or empty, so that the program can tell "not
    // given" from a given value such as --seed 0.
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.contentDir);
    EXPECT_FALSE(o.screenshot);
}

TEST(CommandLineTest, AcceptedArgumentLists) {
    // The defaults describe a plain run with nothing set, so a row names only what its arguments
    // change. The fields a row leaves out are still compared, which catches an option that spills
    // over into another one's field.
    struct Case {
        Args args;
        CommandLineAction action = CommandLineAction::Run;
        bool headless = false;
        std::optional<std::uint64_t> frames = {};
        std::optional<std::uint32_t> seed = {};
        // Paths are kept as text here, so a row can state exactly what was typed; pathText below
        // brings the parsed paths to the same form.
        std::optional<std::string> dataDir = {}, contentDir = {}, screenshot = {};
    };
    using enum CommandLineAction;
    // The number rows sit on the limits: 18446744073709551615 is 2^64 - 1, the largest 64-bit
    // frame count, and 4294967295 is 2^32 - 1, the largest seed. Leading zeros do not mean octal,
    // so 007 is 7. Only the first '=' splits name from value, which makes --content-dir=a=b the
    // folder "a=b". As a separate argument, a value may start with one dash, as "-odd" does. The
    // --screenshot row carries --frames because the option is refused without it.
    const Case cases[] = {
        {.args = {"--help"}, .action = ShowHelp},
        {.args = {"-h"}, .action = ShowHelp},
        {.args = {"--version"}, .action = ShowVersion},
        // Help wins over version in either order: it also tells how to get the version.
        {.args = {"--version", "--help"}, .action = ShowHelp},
        {.args = {"--help", "--version"}, .action = ShowHelp},
        {.args = {"--headless"}, .headless = true},
        {.args = {"--frames", "5"}, .frames = 5},
        {.args = {"--frames=5"}, .frames = 5},
        {.args = {"--frames", "1"}, .frames = 1},
        {.args = {"--frames", "18446744073709551615"}, .frames = UINT64_MAX},
        {.args = {"--frames", "007"}, .frames = 7},
        {.args = {"--seed", "0"}, .seed = 0u},
        {.args = {"--seed=4294967295"}, .seed = 4294967295u},
        {.args = {"--data-dir", "/tmp/some where"}, .dataDir = "/tmp/some where"},
        {.args = {"--data-dir=relative/dir"}, .dataDir = "relative/dir"},
        // A folder that looks like an option can still be named with '='.
        {.args = {"--data-dir=--odd"}, .dataDir = "--odd"},
        {.args = {"--data-dir", "-odd"}, .dataDir = "-odd"},
        {.args = {"--content-dir", "content"}, .contentDir = "content"},
        {.args = {"--content-dir=a=b"}, .contentDir = "a=b"},
        {.args = {"--frames", "2", "--screenshot", "shot.bmp"},
         .frames = 2,
         .screenshot = "shot.bmp"},
        {.args = {"--headless", "--frames", "5", "--data-dir", "d", "--seed", "7", "--content-dir",
                  "c"},
         .headless = true,
         .frames = 5,
         .seed = 7u,
         .dataDir = "d",
         .contentDir = "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::string error;
        auto parsed = Parse(c.args, &error);
        // Ends the whole test at the first refused row, because the lines after it read through
        // parsed. The parser's own message is printed to show why.
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->action, c.action);
        const GameOptions& o = parsed->options;
        EXPECT_EQ(o.headless, c.headless);
        // Comparing optionals checks presence as well as value: an unset seed does not equal a
        // seed of 0, and two unset ones are equal.
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.seed, c.seed);
        // Turns an optional path into optional text and keeps "unset" as unset, so that a missing
        // path cannot pass for an empty one.
        auto pathText = [](const std::optional<std::filesystem::path>& p) {
            return p ? std::optional<std::string>(p->string()) : std::nullopt;
        };
        EXPECT_EQ(pathText(o.dataDir), c.dataDir);
        EXPECT_EQ(pathText(o.contentDir), c.contentDir);
        EXPECT_EQ(pathText(o.screenshot), c.screenshot);
    }
}

TEST(CommandLineTest, RefusedArgumentListsNameTheArgument) {
    // A row gives only the part of the message that matters, usually the name of the argument at
    // fault, so the wording around it can change without touching the table.
    struct Case {
        Args args;
        std::string_view reason;  // a fragment of the message
    };
    // Names are case-sensitive, and an unknown option is reported without its "=value" part. A
    // missing value and an empty one read differently: --data-dir alone "needs a value", while
    // --data-dir= "needs a path". A following argument that starts with "--" is not taken as a
    // value, but "-1" is, and then fails as a number. 18446744073709551616 and 4294967296 are one
    // past the largest frame count and seed, so they must be refused rather than wrap to 0. -h and
    // --help count as one option when repeats are looked for.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--Headless"}, "unknown option '--Headless'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--headless", "5"}, "unexpected argument '5'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--content-dir"}, "--content-dir needs a value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--frames", "0"}, "invalid value '0' for --frames"},
        {{"--frames", "-1"}, "invalid value '-1' for --frames"},
        {{"--frames", "+5"}, "invalid value '+5' for --frames"},
        {{"--frames", "5x"}, "invalid value '5x' for --frames"},
        {{"--frames", " 5"}, "invalid value ' 5' for --frames"},
        {{"--frames", ""}, "invalid value '' for --frames"},
        {{"--frames="}, "invalid value '' for --frames"},
        {{"--frames", "1e3"}, "invalid value '1e3' for --frames"},
        {{"--frames", "18446744073709551616"}, "invalid value '18446744073709551616' for --frames"},
        {{"--seed", "4294967296"}, "invalid value '4294967296' for --seed"},
        {{"--seed", "-1"}, "invalid value '-1' for --seed"},
        {{"--seed", "0x10"}, "invalid value '0x10' for --seed"},
        {{"--seed", "1.5"}, "invalid value '1.5' for --seed"},
        {{"--data-dir", ""}, "--data-dir needs a path"},
        {{"--data-dir="}, "--data-dir needs a path"},
        {{"--content-dir="}, "--content-dir needs a path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--frames", "1", "--frames", "2"}, "--frames given more than once"},
        {{"--headless", "--headless"}, "--headless given more than once"},
        {{"-h", "--help"}, "--help given more than once"},
        {{"--screenshot", "a.bmp"}, "--screenshot needs --frames"},
        {{"--run"}, "--run needs a value"},
        {{"--run="}, "--run needs a path"},
        {{"--run", "r.json", "--frames", "5"}, "--run plays until the run is over"},
        {{"--run", "r.json", "--frames", "5", "--screenshot", "a.png"}, "--run plays until"},
        {{"--run", "r.json", "--demo"}, "--run and --demo"},
        {{"--screenshots", "shots"}, "--screenshots needs --run"},
        {{"--run", "r.json", "--every", "1"}, "--every needs --screenshots"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "0"},
         "invalid value '0' for --every"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "-1"},
         "invalid value '-1' for --every"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "soon"}, "for --every"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "1s"}, "for --every"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "inf"}, "for --every"},
        {{"--run", "r.json", "--screenshots", "s", "--every", "4000"}, "for --every"},
        {{"--run", "a.json", "--run", "b.json"}, "--run given more than once"},
        {{"--size", "1920"}, "invalid value '1920' for --size"},
        {{"--size", "1920x"}, "for --size"},
        {{"--size", "100x720"}, "for --size"},
        {{"--size", "1280x9000"}, "for --size"},
        {{"--size", "-1x720"}, "for --size"},
        {{"--frames", "9", "--screenshots", "s", "--screenshot", "a.png"}, "choose one"},
        // The first mistake is the one reported.
        {{"--bogus", "--frames", "x"}, "unknown option '--bogus'"},
        {{"--help", "--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::string error;
        // An expectation rather than an assertion: nothing later reads the result, so one wrongly
        // accepted row does not hide the rows after it.
        EXPECT_FALSE(Parse(c.args, &error));
        // Searches for the fragment anywhere in the message. If a row is accepted by mistake and
        // error stays empty, this fails as well.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "message: " << error;
    }
}

TEST(CommandLineTest, UsageErrorIsOneLinePointingAtHelp) {
    std::string error;
    // The message is only worth checking after a refusal, hence the assertion.
    ASSERT_FALSE(Parse({"--frames", "many"}, &error));
    const std::string line = UsageErrorLine(error);
    // UsageErrorLine puts the program name before the parser's message and the pointer to help
    // after it. The whole line is compared, so a change to the wording for --frames must be made
    // here too.
    EXPECT_EQ(line,
              "crashlab: invalid value 'many' for --frames: expected a whole number of at least "
              "1; try --help");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(CommandLineTest, UsageTextListsExactlyTheOptionsTheParserTakes) {
    const std::string usage = UsageText();
    std::set<std::string> listed;
    // Matches two dashes, a lowercase letter, then lowercase letters and dashes. It runs over the
    // whole text, so an option mentioned in running prose counts as listed; the set folds repeats.
    // The short form -h has one dash and is not matched.
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it)
        listed.insert(it->str());
    // "--option" in the text's note on the '=' form is not an option.
    listed.erase("--option");

    // The sets must be equal, so the test fails both for an option missing from the usage text and
    // for an extra one. A new option has to be added here as well.
    const std::set<std::string> expected = {
        "--help",   "--version", "--data-dir",   "--content-dir", "--headless",
        "--frames", "--seed",    "--input",      "--run",         "--screenshots",
        "--every",  "--size",    "--screenshot", "--demo"};
    EXPECT_EQ(listed, expected);

    // Every listed option is one the parser knows, alone or with a value.
    for (const std::string& name : listed) {
        // The attempts below stop at the first one accepted. "1" serves as a number and as a path
        // alike, while --size needs the 640x480 form. --every gets through only on the last
        // attempt, which supplies both --run and --screenshots. If all of them fail, error comes
        // from the last attempt.
        std::string error;
        // Picture options go with a run: they are tried with what they need.
        const bool known = Parse({name}, &error) || Parse({name, "1"}, &error) ||
                           Parse({name, "640x480"}, &error) ||
                           Parse({"--frames", "3", name, "1"}, &error) ||
                           Parse({"--run", "r.json", name, "1"}, &error) ||
                           Parse({"--run", "r.json", "--screenshots", "s", name, "1"}, &error);
        EXPECT_TRUE(known) << name << ": " << error;
    }
}

TEST(CommandLineTest, RunTakesItsFileAndPictureOptions) {
    // The run file is a plain string because each row must have one; the picture options stay
    // unset unless a row names them.
    struct Case {
        Args args;
        std::string run;
        std::optional<std::string> screenshots = {};
        std::optional<double> every = {};
    };
    // The last row gives --every before the options it depends on, so such needs must be judged
    // over the whole list and not while reading from left to right.
    const Case cases[] = {
        {.args = {"--headless", "--run", "runs/full.json"}, .run = "runs/full.json"},
        {.args = {"--run=r.json", "--screenshots", "shots"},
         .run = "r.json",
         .screenshots = "shots"},
        {.args = {"--run", "r.json", "--screenshots=s", "--every", "0.25"},
         .run = "r.json",
         .screenshots = "s",
         .every = 0.25},
        {.args = {"--every=2", "--screenshots", "s", "--run", "r.json"},
         .run = "r.json",
         .screenshots = "s",
         .every = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::string error;
        auto parsed = Parse(c.args, &error);
        ASSERT_TRUE(parsed) << error;
        const GameOptions& o = parsed->options;
        ASSERT_TRUE(o.run);
        EXPECT_EQ(o.run->string(), c.run);
        // Both branches must have the same optional type, so an unset folder compares equal to a
        // row that names none.
        EXPECT_EQ(o.screenshots ? std::optional(o.screenshots->string()) : std::nullopt,
                  c.screenshots);
        // An exact comparison of doubles holds here because 0.25 and 2 have exact binary forms; a
        // value such as 0.1 would rest on both sides rounding alike.
        EXPECT_EQ(o.every, c.every);
    }
    // --seed goes with a run too: it replaces the run file's seed.
    auto seeded = Parse({"--headless", "--run", "r.json", "--seed", "9"});
    ASSERT_TRUE(seeded);
    // An unset optional never equals a plain value, so this also checks that the seed was given.
    EXPECT_EQ(seeded->options.seed, 9u);
}

TEST(CommandLineTest, SizeTakesWidthByHeightAndSeriesOfPicturesGoWithFrames) {
    // --screenshots alone is refused, but a fixed number of frames satisfies it just as a run
    // does. The size is taller than it is wide, which would show width and height being swapped.
    auto tall = Parse({"--headless", "--size", "720x1280", "--frames", "9", "--screenshots", "s"});
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->options.size, std::make_pair(720, 1280));
    EXPECT_EQ(tall->options.screenshots, std::filesystem::path("s"));
    auto wide = Parse({"--size=1920x1080"});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->options.size, std::make_pair(1920, 1080));
    // 160 and 7680 are accepted here, while the refusal table has 100 as too small a width and
    // 9000 as too large a height.
    EXPECT_EQ(Parse({"--size", "160x7680"})->options.size, std::make_pair(160, 7680));
}

TEST(CommandLineTest, InputTakesTheScriptPath) {
    auto parsed = Parse({"--headless", "--input", "run/keys.json"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->options.input, std::filesystem::path("run/keys.json"));
    std::string error;
    EXPECT_FALSE(Parse({"--input"}, &error));
    EXPECT_NE(error.find("--input needs a value"), std::string::npos) << error;
    // An empty script path is refused like a missing one; only the refusal is checked here, not
    // its wording.
    EXPECT_FALSE(Parse({"--input="}, &error));
}

TEST(CommandLineTest, DemoIsADeveloperOption) {
    auto parsed = Parse({"--headless", "--demo", "--frames", "3", "--screenshot", "demo.png"});
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->options.demo);
    // Without the flag the demo stays off.
    EXPECT_FALSE(Parse({})->options.demo);
    std::string error;
    EXPECT_FALSE(Parse({"--demo=yes"}, &error));
    EXPECT_NE(error.find("--demo takes no value"), std::string::npos) << error;
    // The blank after the name keeps the search from matching a longer option that merely starts
    // with --demo.
    EXPECT_NE(UsageText().find("--demo "), std::string::npos) << "listed, as the README shows it";
}

TEST(CommandLineTest, VersionTextNamesTheBuild) {
    // The expected text is built from the same macro the build defines, so a new version number
    // needs no edit here.
    EXPECT_EQ(VersionText(), std::string("crashlab ") + CRASHLAB_VERSION);
}

}  // namespace
}  // namespace crashlab
