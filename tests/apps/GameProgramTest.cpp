// The built game program, run as a separate process: its command line, exit codes, messages and
// the way a headless run ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ScratchDir.h"
#include "common/TextFiles.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::CountOf;
using testing::ReadText;
using namespace std::chrono_literals;

// The defaults describe a run that never started; out and err are also filled for a run that was
// killed.
struct Outcome {
    bool exited = false;  // false: killed by a signal, or never finished
    int exitCode = -1;
    std::string out, err;
};

// One run of the game binary, with stdout and stderr caught in files and the given environment
// variables removed.
class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const std::set<std::string>& unsetEnv = {}) {
        std::vector<std::string> argv = {CRASHLAB_GAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        // The pointers are taken once all strings are in place: a vector that grows moves its
        // strings, which would leave earlier pointers dangling. posix_spawn finds the end of the
        // list by the closing null.
        std::vector<char*> argvPtrs;
        for (auto& a : argv) argvPtrs.push_back(a.data());
        argvPtrs.push_back(nullptr);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // Entries look like NAME=value, so "DISPLAY=:0" is compared as "DISPLAY"; the whole
            // name has to match.
            if (!unsetEnv.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        std::vector<char*> envPtrs;
        for (auto& e : env) envPtrs.push_back(e.data());
        envPtrs.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The child reads end-of-file from stdin instead of waiting on the terminal. Output goes
        // to files, not pipes, so a talkative game can't block on a full pipe while the test
        // merely polls for its end.
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, (dir_ / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir_ / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The test runner may have been started with SIGINT ignored (a background job); the
        // game must see the signals as a terminal would send them.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        // An empty mask, since a signal blocked in the test runner would otherwise stay blocked in
        // the game.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        // The two sets above take effect only through these flags.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        const int rc =
            posix_spawn(&pid_, argvPtrs[0], &files, &attr, argvPtrs.data(), envPtrs.data());
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number instead of setting errno, and pid_ can't be relied
        // on after a failure; -1 makes Wait and the destructor leave it alone.
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argvPtrs[0] << ": " << std::strerror(rc);
            pid_ = -1;
        }
    }

    // Covers a test that leaves early, such as through a failed ASSERT, before Wait: the game is
    // killed and then reaped so no zombie remains.
    ~GameProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would hold the same pid, and both destructors would kill and reap it.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits until the game handles SIGINT and SIGTERM itself, so a signal sent now is one it
    // has a chance to act on.
    bool WaitUntilCatching(std::initializer_list<int> signals, std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // Opened anew on each round, because the kernel writes the text out at the time of
            // reading.
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (!line.starts_with("SigCgt:")) continue;
                // The field is a hexadecimal mask with signal s at bit s - 1: SIGINT (2) and
                // SIGTERM (15) together give 4002. substr(7) drops "SigCgt:" and stoull skips the
                // blank after it.
                const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                bool all = true;
                for (int s : signals) all = all && (caught >> (s - 1) & 1);
                if (all) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // The finished run; kills the game and fails the test when it takes longer than `timeout`.
    Outcome Wait(std::chrono::seconds timeout = 30s) {
        Outcome outcome;
        if (pid_ <= 0) return outcome;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        pid_t done = 0;
        // With WNOHANG, waitpid returns 0 while the game still runs, which is what tells a timeout
        // from an ending below.
        while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (done == 0) {
            ADD_FAILURE() << "the game did not finish within " << timeout.count() << " s";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        } else if (WIFEXITED(status)) {
            outcome.exited = true;
            outcome.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            ADD_FAILURE() << "the game died of signal " << WTERMSIG(status);
        }
        // The child has been reaped and the system may give its pid to another process, so the
        // destructor must not signal it.
        pid_ = -1;
        // Read only now that the process is gone, so the files hold all it wrote.
        outcome.out = ReadText(dir_ / "out");
        outcome.err = ReadText(dir_ / "err");
        return outcome;
    }

  private:
    // Members are destroyed after the destructor's body, so the game is dead before the folder
    // holding its output goes.
    testing::ScratchDir dir_;
    pid_t pid_ = -1;
};

Outcome RunGame(const std::vector<std::string>& args, const std::set<std::string>& unsetEnv = {}) {
    GameProcess game(args, unsetEnv);
    return game.Wait();
}

TEST(GameProgramTest, VersionPrintsNameAndVersion) {
    const Outcome r = RunGame({"--version"});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("crashlab ") + CRASHLAB_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(GameProgramTest, HelpPrintsUsage) {
    const Outcome r = RunGame({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: crashlab [options]\n")) << r.out;
    EXPECT_NE(r.out.find("--frames N"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

// The options a text names: "--name" words, less the "--option=VALUE" note of the help.
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> names;
    // The match stops at the first character other than a lower-case letter or hyphen, so
    // "--frames N" yields "--frames". The set merges repeats.
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    names.erase("--option");
    return names;
}

TEST(GameProgramTest, HelpListsTheOptionsTheReadmeShows) {
    // The README shows the game's options in its options table and in the `crashlab ...`
    // commands it quotes; other commands there (cmake's) have options of their own.
    const std::string readme =
        ReadText(fs::path(CRASHLAB_SOURCE_CONTENT).parent_path() / "README.md");
    ASSERT_FALSE(readme.empty());
    std::string shown;
    // A table row is cut at the end of its first cell: "| `--frames N` | ..." keeps "| `--frames
    // N", so an option mentioned in a description doesn't count as documented.
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("| `--")) shown += line.substr(0, line.find("` |")) + "\n";
    const std::regex command(R"(`crashlab ([^`]*)`)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), command);
         it != std::sregex_iterator(); ++it)
        shown += (*it)[1].str() + "\n";
    const std::set<std::string> inReadme = OptionsIn(shown);
    // Two options known to be there prove that the extraction found something before the sets are
    // compared.
    EXPECT_TRUE(inReadme.count("--demo") && inReadme.count("--screenshot")) << shown;

    const Outcome r = RunGame({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Set equality works both ways: an option missing from the help fails as surely as one missing
    // from the README.
    EXPECT_EQ(OptionsIn(r.out), inReadme) << r.out;
}

TEST(GameProgramTest, HeadlessFixedRunCreatesTheDataFolderAndExitsCleanly) {
    testing::ScratchDir dir;
    // Neither folder exists yet, so the game has to create the parent as well.
    const fs::path data = dir / "nested" / "data";
    const Outcome r = RunGame({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(r.out, "");
    // The first start copies the demo levels into the level folder, saying so for each.
    size_t copied = 0;
    // The comparison adds 1 for each .lvl file and 0 for anything else.
    for (const auto& entry : fs::directory_iterator(data / "CustomLevels"))
        copied += entry.path().extension() == ".lvl";
    EXPECT_GE(copied, 3u);
    EXPECT_EQ(CountOf(r.err, "SAVE DEMO LEVEL: "), copied) << r.err;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("SAVE DEMO LEVEL: ") || line.starts_with("SAVE LEVEL "))
            << line;

    // The same data folder again: the demo levels are already in place, so this time not even
    // their copy messages may appear.
    const Outcome again = RunGame({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "") << "a headless run has nothing to complain about";
}

TEST(GameProgramTest, UsageMistakesExitWithTwoAndOneLineOnStderr) {
    struct Case {
        std::vector<std::string> args;
        std::string named;  // the argument the message must name
    };
    // One case each for an unknown option, a value that is no number, an option without its value
    // and a stray argument.
    const Case cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"--headless", "--frames", "ten"}, "'ten' for --frames"},
        {{"--seed"}, "--seed"},
        {{"leftover"}, "'leftover'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Outcome r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(CountOf(r.err, "\n"), 1u) << r.err;
        EXPECT_TRUE(r.err.starts_with("crashlab: ")) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("try --help"), std::string::npos) << r.err;
    }
}

TEST(GameProgramTest, UnusableFoldersAreRuntimeFailures) {
    testing::ScratchDir dir;
    const fs::path file = dir / "a-file";
    // A plain file, so no folder can be created beneath it and it can't serve as the content
    // folder either.
    std::ofstream(file) << "in the way";
    struct Case {
        std::vector<std::string> args;
    };
    // The unusable path has to come last in each case, because the loop takes args.back() as the
    // name the message must contain.
    const Case cases[] = {
        {{"--data-dir", (file / "data").string()}},
        {{"--data-dir", (dir / "data").string(), "--content-dir", (dir / "missing").string()}},
        {{"--data-dir", (dir / "data").string(), "--content-dir", file.string()}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        const Outcome r = RunGame(args);
        // 1 marks a failure at run time, as against 2 for a mistake on the command line.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.args.back()), std::string::npos) << "names the folder: " << r.err;
    }
}

TEST(GameProgramTest, WithoutADisplayAWindowedRunSaysSoOnceAndGoesHeadless) {
    testing::ScratchDir dir;
    // No --headless here: the game has to fall back by itself once the variables that would lead
    // SDL to a display or force a driver are gone.
    const Outcome r = RunGame({"--frames", "3", "--data-dir", (dir / "data").string()},
                              {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The message is checked in two halves because the reason between the brackets is left open;
    // each half may occur once only.
    EXPECT_EQ(CountOf(r.err, "crashlab: no display available ("), 1u) << r.err;
    EXPECT_EQ(CountOf(r.err, "); running headless. Use --headless to start without a window.\n"),
              1u)
        << r.err;
    EXPECT_EQ(CountOf(r.err, "XDG_RUNTIME_DIR"), 0u) << "SDL probed for Wayland: " << r.err;
}

TEST(GameProgramTest, ScreenshotOfAHeadlessRunIsAFullFramePng) {
    testing::ScratchDir dir;
    const fs::path shot = dir / "shot.png";
    const Outcome r = RunGame({"--headless", "--frames", "2", "--data-dir", (dir / "data").string(),
                               "--screenshot", shot.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = ReadText(shot);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length, 4-byte type,
    // width and height: 24 bytes in all. ASSERT stops the test here, since the reads below go up
    // to byte 23.
    ASSERT_GE(bytes.size(), 24u);
    // Byte 0 of the signature is not a letter, so the name starts at 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The header chunk's width and height, big-endian.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend its
        // sign over the higher bits. 1280 is stored as 00 00 05 00, which is 5 * 256.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    EXPECT_EQ(u32(16), 1280u);
    EXPECT_EQ(u32(20), 720u);
}

TEST(GameProgramTest, ScreenshotIntoAMissingFolderFailsWithAMessage) {
    testing::ScratchDir dir;
    const fs::path shot = dir / "no" / "such" / "folder";
    std::filesystem::create_directories(dir / "no");
    // With a plain file in the place of "such", the target folder is not just absent but can't be
    // created either.
    std::ofstream(dir / "no" / "such") << "a file, not a folder";
    const Outcome r = RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(),
                               "--screenshot", (shot / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("shot.png"), std::string::npos) << r.err;
}

TEST(GameProgramTest, OpenEndedHeadlessRunEndsCleanlyOnSigintAndSigterm) {
    // Each signal gets a fresh process and data folder, as the first one ends its game.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        testing::ScratchDir dir;
        // Without --frames only the signal ends this run. The game is declared after the folder
        // and so destroyed first, which stops the process before its data folder goes.
        GameProcess game({"--headless", "--data-dir", (dir / "data").string()});
        // A signal sent before the handlers are installed would kill the game by default action,
        // and Wait would report a death by signal instead of a normal exit.
        ASSERT_TRUE(game.WaitUntilCatching({SIGINT, SIGTERM}, 20s))
            << "the game never took over SIGINT and SIGTERM";
        // A few paced frames run first, so the signal lands inside the loop.
        std::this_thread::sleep_for(100ms);
        game.Signal(signal);
        const Outcome r = game.Wait(10s);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

}  // namespace
}  // namespace crashlab
