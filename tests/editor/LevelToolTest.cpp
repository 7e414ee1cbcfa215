// crashlab-lvl end to end: build, check, dump, inspect and their exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/ScratchDir.h"
#include "editor/LevelFile.h"
#include "platform/storage/Files.h"

// Runs the crashlab-lvl program as a child process and judges it by its exit code, its output and
// the files it writes. Tool starts it with both output streams sent to files in the scratch
// folder, waits for it to end and hands back a ToolRun. The levels and documents come from a demo,
// from LevelFile::Write or from short JSON texts. Across these tests code 0 means success, 1 a
// refused or unreadable input and 2 a wrong command line.
extern char** environ;

namespace crashlab {
namespace {

struct ToolRun {
    // Stays -1 if the program did not start or was ended by a signal, so neither can pass for an
    // expected code.
    int code = -1;
    std::string out, err;
};

ToolRun Tool(std::vector<std::string> args, const std::filesystem::path& scratch) {
    const auto outFile = scratch / "stdout", errFile = scratch / "stderr";
    std::string cmd = std::string(CRASHLAB_LVL_BINARY);
    std::vector<char*> argv{cmd.data()};
    // posix_spawn wants writable char pointers. These point into args and cmd, which both live
    // until the function returns, and the list must end with a null.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Calls with the same scratch folder reuse these files. O_TRUNC keeps the tail of a longer
    // earlier output from showing behind a shorter one.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    ToolRun r;
    if (posix_spawn(&pid, cmd.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting comes before the files are read, since the output is complete only once the
        // program has ended.
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Files::ReadAll(outFile).value_or("");
    r.err = Files::ReadAll(errFile).value_or("");
    return r;
}

TEST(LevelToolTest, BuildCheckDumpRoundTripAndDamagedFiles) {
    testing::ScratchDir dir;
    const std::string demo = std::string(CRASHLAB_CONTENT) + "/levels/demo-saw-alley.json";
    const std::string lvl = (dir / "saw.lvl").string();
    ToolRun build = Tool({"build", demo, lvl}, dir.path());
    ASSERT_EQ(build.code, 0) << build.err;
    EXPECT_EQ(Tool({"check", lvl}, dir.path()).code, 0);

    ToolRun dump = Tool({"dump", lvl}, dir.path());
    ASSERT_EQ(dump.code, 0) << dump.err;
    auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["mapName"], "Saw Alley");
    EXPECT_EQ(json["param"].size(), 7u);
    // This is the value of kNoSpeed, so the dump shows the stored number as it is.
    EXPECT_EQ(json["param"][0]["speed"], -2147483648);
    { std::ofstream(dir / "dumped.json") << dump.out; }
    // The braces around the stream above close the file, so the tool finds all of its text on
    // disk.
    ASSERT_EQ(
        Tool({"build", (dir / "dumped.json").string(), (dir / "again.lvl").string()}, dir.path())
            .code,
        0);
    EXPECT_EQ(Files::ReadAll(dir / "again.lvl"), Files::ReadAll(lvl))
        << "a file the game wrote builds back from its dump to the same bytes";

    ToolRun inspect = Tool({"inspect", lvl}, dir.path());
    EXPECT_EQ(inspect.code, 0);
    EXPECT_NE(inspect.out.find("EditorObjectParameter"), std::string::npos);

    const std::string bytes = *Files::ReadAll(lvl);
    { std::ofstream(dir / "cut.lvl", std::ios::binary) << bytes.substr(0, bytes.size() - 20); }
    for (const char* cmd : {"check", "dump", "inspect"}) {
        // The cut file lacks its last 20 bytes. Even inspect, which needs no level, must refuse it
        // and say where.
        ToolRun bad = Tool({cmd, (dir / "cut.lvl").string()}, dir.path());
        EXPECT_EQ(bad.code, 1) << cmd;
        EXPECT_NE(bad.err.find("offset"), std::string::npos) << cmd << ": " << bad.err;
    }
    const std::string nrbfSample = std::string(CRASHLAB_TEST_FIXTURES) + "/nrbf/sample-04.bin";
    EXPECT_EQ(Tool({"inspect", nrbfSample}, dir.path()).code, 0) << "inspect reads any stream";
    // The same stream that inspect accepts fails here, because check also requires the classes of
    // a level.
    ToolRun foreign = Tool({"check", nrbfSample}, dir.path());
    EXPECT_EQ(foreign.code, 1);
    EXPECT_NE(foreign.err.find("unknown class"), std::string::npos) << foreign.err;
}

TEST(LevelToolTest, CheckSaysWhichChecksFailedAndWhere) {
    testing::ScratchDir dir;
    EditorMap map("Faulty");
    map.param.resize(3);
    // The faults sit in the second and third props while the first keeps its defaults, so the
    // indexes in the messages must be counted correctly.
    map.param[1].scale.Y = 500;
    map.param[2].speed = 40;
    // Write does not hold values to their ranges, so a scale of 500 and a speed of 40 reach the
    // file.
    const auto bytes = LevelFile::Write(map).value();
    const std::string bad = (dir / "bad.lvl").string();
    {
        std::ofstream(bad, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ToolRun check = Tool({"check", bad}, dir.path());
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("bad.lvl: offset "), std::string::npos) << check.err;
    EXPECT_NE(check.err.find(": scale: param[1].scale.Y 500 lies outside"), std::string::npos)
        << check.err;
    // Both faults must appear in one run: check goes on after the first.
    EXPECT_NE(check.err.find(": speed: param[2].speed 40 lies outside"), std::string::npos)
        << check.err;
    EXPECT_EQ(Tool({"dump", bad}, dir.path()).code, 1);

    // build writes no file the game would refuse.
    { std::ofstream(dir / "bad.json") << R"({"mapName": "x", "param": [{"id": 1, "speed": 99}]})"; }
    ToolRun build =
        Tool({"build", (dir / "bad.json").string(), (dir / "out.lvl").string()}, dir.path());
    EXPECT_EQ(build.code, 1);
    EXPECT_NE(build.err.find("speed: param[0].speed 99"), std::string::npos) << build.err;
    // A refused build must leave no output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.lvl"));
}

TEST(LevelToolTest, UsageErrorsAndBadDocuments) {
    testing::ScratchDir dir;
    // A missing command, an unknown one and a command without its path all give 2, while asking
    // for help counts as success.
    EXPECT_EQ(Tool({}, dir.path()).code, 2);
    EXPECT_EQ(Tool({"frobnicate", "x"}, dir.path()).code, 2);
    EXPECT_EQ(Tool({"check"}, dir.path()).code, 2);
    EXPECT_EQ(Tool({"--help"}, dir.path()).code, 0);
    {
        std::ofstream(dir / "bad.json")
            << R"({"mapName": "x", "param": [{"id": 1, "scale": [1, "big", 1]}]})";
    }
    ToolRun bad =
        Tool({"build", (dir / "bad.json").string(), (dir / "out.lvl").string()}, dir.path());
    EXPECT_EQ(bad.code, 1);
    // The path leads to the exact JSON element: the first prop's scale, second entry, which holds
    // the text "big".
    EXPECT_NE(bad.err.find("$.param[0].scale[1]: expected a number"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.lvl"));
    // A file that does not exist gives 1 and not 2, because the command line itself is well
    // formed.
    EXPECT_EQ(Tool({"check", (dir / "missing.lvl").string()}, dir.path()).code, 1);
}

}  // namespace
}  // namespace crashlab
