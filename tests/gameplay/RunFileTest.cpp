// Reading run files: the accepted forms and their defaults, and for every kind of mistake a
// message that names the file and the field.
#include "gameplay/RunFile.h"

#include <gtest/gtest.h>

#include <string>

namespace crashlab {
namespace {

// Feeds run file text to ParseRunFile under the fixed name run.json and checks either the fields
// of the result or the message left in the error string. Parse is the shared way in, and an empty
// optional means the text was refused. Accepted texts are compared field by field; refused ones
// stand in tables that pair a text with its message, whole in one table and as a fragment in the
// other. The last test goes through LoadRunFile instead, because it needs a path on disk.
std::optional<RunFile> Parse(const std::string& text, std::string* error = nullptr) {
    return ParseRunFile(text, "run.json", error);
}

// Level, doll and power have no default: leaving out any of them is refused in the tests below.
TEST(RunFileTest, SmallestFileTakesTheDefaults) {
    std::string error;
    auto run = Parse(R"({"level": "testground", "doll": 2, "power": 0.75})", &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->level, "testground");
    EXPECT_EQ(run->doll, 2);
    // None is -1 for vehicle and kit because 0 is an ordinary id, which the next test uses for its
    // vehicle.
    EXPECT_EQ(run->vehicle, -1);
    EXPECT_EQ(run->kit, -1);
    EXPECT_FALSE(run->posePrefix);
    EXPECT_EQ(run->poseIndex, 0);
    EXPECT_TRUE(run->props.empty());
    EXPECT_FLOAT_EQ(run->power, 0.75f);
    EXPECT_EQ(run->mode, PlayMode::Normal);
    EXPECT_EQ(run->seed, 0u);
    // Compared with the constant, so a new default limit needs no change here.
    EXPECT_FLOAT_EQ(run->timeLimit, RunFile::kDefaultTimeLimit);
    EXPECT_FALSE(run->localTime);
}

// Vehicle, kit, pose, props, mode and seed are given values other than their defaults, so a field
// that was skipped would show.
TEST(RunFileTest, EveryFieldIsRead) {
    std::string error;
    auto run = Parse(R"({"level": "testground", "doll": 1, "vehicle": 0, "kit": 3,
                         "pose": {"prefix": "Bicycle", "index": 2}, "props": [4, -1, 0],
                         "power": 1, "mode": "OnlineLevel", "seed": 4294967295,
                         "timeLimit": 12.5, "localTime": "2026-12-23 09:30:05"})",
                     &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->doll, 1);
    EXPECT_EQ(run->vehicle, 0);
    EXPECT_EQ(run->kit, 3);
    EXPECT_EQ(run->posePrefix, "Bicycle");
    EXPECT_EQ(run->poseIndex, 2);
    // The -1 marks an empty slot and keeps its place. Dropping it would move prop 0 from the third
    // slot to the second.
    EXPECT_EQ(run->props, (std::vector<int32_t>{4, -1, 0}));
    EXPECT_FLOAT_EQ(run->power, 1);
    EXPECT_EQ(run->mode, PlayMode::OnlineLevel);
    // The largest seed, 2 to the power 32 minus 1, which a signed 32-bit integer could not hold.
    EXPECT_EQ(run->seed, 4294967295u);
    EXPECT_FLOAT_EQ(run->timeLimit, 12.5f);
    EXPECT_EQ(run->localTime, (CivilTime{2026, 12, 23, 9, 30, 5}));
}

// Whole numbers are judged by value and not by spelling: 3.0 is doll 3 and 2e0 is pose index 2. A
// bare pose number sets the index and leaves the prefix unset, and a pose object may give either
// member alone, so a lone prefix keeps index 0.
TEST(RunFileTest, ShortFormsAndWholeNumbersWrittenAsDecimals) {
    struct Case {
        const char* text;
        int32_t doll, poseIndex;
        std::optional<std::string> prefix;
        PlayMode mode;
    };
    const Case cases[] = {
        {R"({"level": "testground", "doll": 3.0, "power": 0, "pose": 1})",
         3,
         1,
         {},
         PlayMode::Normal},
        {R"({"level": "testground", "doll": 0, "power": 1, "pose": {"index": 2e0},
             "mode": "Editor"})",
         0,
         2,
         {},
         PlayMode::Editor},
        {R"({"level": "testground", "doll": 0, "power": 1, "pose": {"prefix": "NoVehicle"}})", 0, 0,
         "NoVehicle", PlayMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto run = Parse(c.text, &error);
        ASSERT_TRUE(run) << error;
        EXPECT_EQ(run->doll, c.doll);
        EXPECT_EQ(run->poseIndex, c.poseIndex);
        // Both sides are optionals, so a pose without a prefix matches only an unset one, not an
        // empty string.
        EXPECT_EQ(run->posePrefix, c.prefix);
        EXPECT_EQ(run->mode, c.mode);
    }
}

// Whole messages are compared, so a change of wording in the parser, or a new field in its list of
// known fields, has to be repeated here.
TEST(RunFileTest, MistakesNameTheFileAndTheField) {
    struct Case {
        // Each body also closes the object that head leaves open, so the body that is only a brace
        // is the file without power.
        std::string body;      // the members after "level" and "doll"
        std::string expected;  // the whole message
    };
    const std::string head = R"({"level": "testground", "doll": 0)";
    // Several cases sit just past a limit. Seed 4294967296 is one too many and would wrap to 0,
    // and 3601 is one second over the longest time limit, while 0 is already too short. Kit
    // 3000000000 is whole and positive but does not fit in 32 signed bits. February 30 is written
    // correctly yet is no real date, and the mode names are case-sensitive.
    const Case cases[] = {
        {R"(, "power": 1.5})", R"(run.json: "power" must be a number from 0 to 1)"},
        {R"(, "power": -0.1})", R"(run.json: "power" must be a number from 0 to 1)"},
        {R"(, "power": "full"})", R"(run.json: "power" must be a number from 0 to 1)"},
        {R"(})", R"(run.json: "power" is missing)"},
        {R"(, "power": 1, "vehicle": -2})",
         R"(run.json: "vehicle" must be a vehicle id, a whole number of at least 0, or -1 for none)"},
        {R"(, "power": 1, "vehicle": 1.5})",
         R"(run.json: "vehicle" must be a vehicle id, a whole number of at least 0, or -1 for none)"},
        {R"(, "power": 1, "kit": "bomb"})",
         R"(run.json: "kit" must be a kit id, a whole number of at least 0, or -1 for none)"},
        {R"(, "power": 1, "kit": 3000000000})",
         R"(run.json: "kit" must be a kit id, a whole number of at least 0, or -1 for none)"},
        {R"(, "power": 1, "pose": -1})",
         R"(run.json: "pose" must be a pose number or an object {"prefix": ..., "index": ...})"},
        {R"(, "power": 1, "pose": {"index": 1, "side": 2}})",
         R"(run.json: "pose" has no field "side" (fields: prefix, index))"},
        {R"(, "power": 1, "pose": {"index": 0.5}})",
         R"(run.json: "pose"."index" must be a whole number of at least 0)"},
        {R"(, "power": 1, "pose": {"prefix": ""}})",
         R"(run.json: "pose"."prefix" must be a pose prefix such as "NoVehicle")"},
        {R"(, "power": 1, "props": 4})",
         R"(run.json: "props" must be a list of prop ids, one per prop slot)"},
        {R"(, "power": 1, "props": [1, -3]})",
         R"(run.json: "props"[1] must be a prop id, or -1 for an empty slot)"},
        {R"(, "power": 1, "mode": "normal"})",
         R"(run.json: "mode" must be "Normal", "Editor" or "OnlineLevel")"},
        {R"(, "power": 1, "mode": 0})",
         R"(run.json: "mode" must be "Normal", "Editor" or "OnlineLevel")"},
        {R"(, "power": 1, "seed": -1})",
         R"(run.json: "seed" must be a whole number from 0 to 4294967295)"},
        {R"(, "power": 1, "seed": 4294967296})",
         R"(run.json: "seed" must be a whole number from 0 to 4294967295)"},
        {R"(, "power": 1, "timeLimit": 0})",
         R"(run.json: "timeLimit" must be a number of game seconds above 0 and at most 3600)"},
        {R"(, "power": 1, "timeLimit": 3601})",
         R"(run.json: "timeLimit" must be a number of game seconds above 0 and at most 3600)"},
        {R"(, "power": 1, "localTime": "2026-02-30 10:00:00"})",
         R"(run.json: "localTime" must be a date and time written "2026-12-23 09:30:00")"},
        {R"(, "power": 1, "localTime": "23/12/2026"})",
         R"(run.json: "localTime" must be a date and time written "2026-12-23 09:30:00")"},
        {R"(, "power": 1, "pwer": 1})",
         R"(run.json: unknown field "pwer" (fields: level, levelFile, doll, vehicle, kit, pose, props, power, mode, seed, timeLimit, localTime))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(head + c.body);
        std::string error;
        EXPECT_FALSE(Parse(head + c.body, &error));
        EXPECT_EQ(error, c.expected);
    }
}

TEST(RunFileTest, MistakesInLevelDollAndTheWholeFile) {
    // Fragments are enough here, so the JSON parser's own wording after the line number can vary.
    struct Case {
        std::string text;
        std::string expected;  // a fragment of the message
    };
    // A field that is present but null counts as a wrong value and not as a missing one: the null
    // doll gets "must be", the absent doll "is missing". Level takes a name or an id, so -1 and
    // 1.5 fail as ids and the empty string fails as a name.
    const Case cases[] = {
        {R"({"doll": 0, "power": 1})", R"(run.json: "level" is missing)"},
        {R"({"level": "", "doll": 0, "power": 1})",
         R"(run.json: "level" must be a built-in level's name or id, or "testground")"},
        {R"({"level": -1, "doll": 0, "power": 1})", R"(run.json: "level" must be a built-in)"},
        {R"({"level": 1.5, "doll": 0, "power": 1})", R"(run.json: "level" must be a built-in)"},
        {R"({"level": "testground", "power": 1})", R"(run.json: "doll" is missing)"},
        {R"({"level": "testground", "doll": -1, "power": 1})",
         R"(run.json: "doll" must be a doll id, a whole number of at least 0)"},
        {R"({"level": "testground", "doll": null, "power": 1})", R"(run.json: "doll" must be)"},
        {R"([1, 2])", "run.json: expected a JSON object of run settings"},
        {R"("testground")", "run.json: expected a JSON object of run settings"},
        {R"({"level": "testground", "doll": 0,})",
         "run.json: not valid JSON: parse error at line 1"},
        {"", "run.json: not valid JSON"},
        {R"({"level": 2, "levelFile": "a.lvl", "doll": 0, "power": 1})",
         R"(run.json: "level" and "levelFile" both name the level; give one)"},
        {R"({"levelFile": "", "doll": 0, "power": 1})",
         R"(run.json: "levelFile" must be the path of a level file (.lvl))"},
        {R"({"levelFile": 3, "doll": 0, "power": 1})", R"("levelFile" must be the path)"},
        {R"({"levelFile": "a.lvl", "doll": 0, "power": 1, "mode": "Normal"})",
         R"(run.json: "mode" must be "Editor" or "OnlineLevel" with a "levelFile")"},
        // The first mistake is the one reported.
        {R"({"level": "testground", "doll": 0, "power": 2, "seed": -1})", R"("power")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Parse(c.text, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << "message: " << error;
        // Checked for every case, including the invalid JSON ones, whose message carries text from
        // the JSON parser: a report must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// The default mode depends on how the level is named: Editor with a levelFile, Normal with a
// level. Asking for Normal together with a levelFile is refused in the table above.
TEST(RunFileTest, ALevelFilePlaysInAnEditorMode) {
    std::string error;
    auto run = Parse(R"({"levelFile": "levels/jump.lvl", "doll": 1, "power": 0.5})", &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->levelFile, "levels/jump.lvl");
    EXPECT_EQ(run->mode, PlayMode::Editor);
    // The id stays unset, so a level file cannot be taken for built-in level 0.
    EXPECT_FALSE(run->levelId);
    run = Parse(R"({"levelFile": "/x/jump.lvl", "doll": 1, "power": 0.5, "mode": "OnlineLevel"})",
                &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->mode, PlayMode::OnlineLevel);
}

// A failed read is reported like a mistake in the text, with an empty result and a message, and
// that message holds the full path as it was passed in.
TEST(RunFileTest, AFileThatCannotBeReadSaysWhich) {
    std::string error;
    EXPECT_FALSE(LoadRunFile("/nonexistent/run.json", &error));
    EXPECT_NE(error.find("cannot read /nonexistent/run.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace crashlab
