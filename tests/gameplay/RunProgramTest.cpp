// The game program playing a run file as a separate process: the same file and seed print the
// same report in two runs of the program, and a bad run file ends with exit code 2 and the field
// named on stderr. (The in-process player is covered by RunPlayTest; this checks the program
// around it: reading the file, stdout, exit codes.)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ScratchDir.h"
#include "common/TextFiles.h"

extern char** environ;

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using namespace std::chrono_literals;

struct ProgramRun {
    bool exited = false;
    int exitCode = -1;
    std::string out, err;
};

// Runs the game with `args`, stdout and stderr caught in files of `dir`; killed after `timeout`.
ProgramRun RunGame(const fs::path& dir, std::vector<std::string> args,
                   std::chrono::seconds timeout = 120s) {
    args.insert(args.begin(), CRASHLAB_GAME_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ProgramRun run;
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "the game did not finish within " << timeout.count() << " s";
    } else if (WIFEXITED(status)) {
        run.exited = true;
        run.exitCode = WEXITSTATUS(status);
    }
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

class RunProgramTest : public ::testing::Test {
  protected:
    testing::ScratchDir dir;

    void SetUp() override {
        if (!fs::exists(CRASHLAB_GAME_BINARY)) GTEST_SKIP() << "the game program is not built";
    }
    fs::path WriteRunFile(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        std::ofstream(file) << text;
        return file;
    }
    // Each run keeps its stored data apart, as a fresh install would.
    ProgramRun Play(const fs::path& runFile, const std::string& label) {
        const fs::path folder = dir / label;
        fs::create_directories(folder / "data");
        return RunGame(folder, {"--headless", "--data-dir", (folder / "data").string(), "--run",
                                runFile.string()});
    }
};

TEST_F(RunProgramTest, TheSameRunFilePrintsTheSameReportInTwoRuns) {
    const fs::path file = WriteRunFile("run.json", R"({"level": "testground", "doll": 0,
        "power": 1, "seed": 11, "localTime": "2026-12-23 09:30:00"})");
    const ProgramRun first = Play(file, "first");
    const ProgramRun second = Play(file, "second");
    ASSERT_TRUE(first.exited && second.exited);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(first.out.find(R"("outcome": "postgame")"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
    // A run is a first start too: the demo levels are in the fresh data folder's level folder.
    size_t levels = 0;
    for (const auto& entry : fs::directory_iterator(dir / "first" / "data" / "CustomLevels"))
        levels += entry.path().extension() == ".lvl";
    EXPECT_GE(levels, 3u);
}

TEST_F(RunProgramTest, BadRunFilesExitWithTwoNamingTheField) {
    struct Case {
        std::string text;
        std::string line;  // the whole of stderr
    };
    const Case cases[] = {
        {R"({"level": "testground", "doll": 0, "power": 2})",
         R"(crashlab: FILE: "power" must be a number from 0 to 1)"},
        {R"({"level": "testground", "doll": 0})", R"(crashlab: FILE: "power" is missing)"},
        {R"({"level": "testground", "doll": 9999, "power": 1})",
         R"(crashlab: FILE: "doll" 9999 is not in the catalogue (doll ids: )"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = WriteRunFile("bad" + std::to_string(n) + ".json", c.text);
        const ProgramRun run = Play(file, "bad" + std::to_string(n++));
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, 2);
        std::string expected = c.line;
        expected.replace(expected.find("FILE"), 4, file.string());
        EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << "no report for a run that was not played";
        EXPECT_FALSE(fs::exists(dir / ("bad" + std::to_string(n - 1)) / "data" / "CustomLevels"))
            << "a run file refused leaves the data folder alone";
    }
}

}  // namespace
}  // namespace crashlab
