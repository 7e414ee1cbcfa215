// The local level store and the editor data's first-start copy of the demo levels.
#include <gtest/gtest.h>

#include <fstream>

#include "common/ScratchDir.h"
#include "editor/EditorModeData.h"
#include "editor/LevelEditorManager.h"
#include "editor/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Runs the level store against real files in a scratch folder: saving, finding, loading, listing
// and deleting levels by cleaned name, then copying the demo levels on a version's first start.
// The fixture points the static Files and SettingsStore settings at that folder before each test
// and resets them afterwards. Tests call LevelEditorManager and often look at the folder directly
// as well, so that a wrong file name or a stray file is noticed. The demo tests go through
// EditorModeData, where a flag in the shared settings decides whether the copy runs.
class LevelStoreTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so tests do not share this member. It
    // is destroyed only after TearDown has returned.
    ScratchDir dir;
    void SetUp() override {
        Files::SetDataFolder(dir.path());
        SettingsStore::UseSharedFile(dir / "settings.db");
    }
    void TearDown() override {
        // The settings file is let go here, while the folder that holds it still exists.
        SettingsStore::UseSharedFile(std::nullopt);
        Files::SetDataFolder({});
    }
    // The temporary stream closes at the end of the statement, so the bytes can be read as soon as
    // this returns. Binary mode keeps line endings from being translated.
    static void WriteBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

TEST_F(LevelStoreTest, CorrectNameKeepsLettersDigitsAndSpacesOfEveryScript) {
    // Unwanted characters are dropped, not replaced, which is why the emoji case keeps the spaces
    // from both sides of the gap. Tabs and newlines do not count as spaces, and a byte that is not
    // UTF-8 is dropped alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Jump #2", "Jump 2"},
        {"../../etc/passwd", "etcpasswd"},
        {"Đường đua số 1!", "Đường đua số 1"},
        {"Прыжок_3", "Прыжок3"},
        {"関門 ٣ ３", "関門 ٣ ３"},
        {"tab\tnew\nline", "tabnewline"},
        {"emoji 🚗 car", "emoji  car"},
        {std::string("bad \xff utf8"), "bad  utf8"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(LevelEditorManager::CorrectName(in), out) << in;
    const std::string longName(300, 'a');
    // The limit counts bytes, and plain ASCII has to fill it exactly.
    EXPECT_EQ(LevelEditorManager::CorrectName(longName).size(), LevelEditorManager::kMaxNameBytes);
    const std::string longCyrillic =
        std::string(150, ' ') + "Жжжжжжжжжж";  // cut between characters
    const std::string cut = LevelEditorManager::CorrectName(longCyrillic + longCyrillic);
    EXPECT_LE(cut.size(), LevelEditorManager::kMaxNameBytes);
    // A Cyrillic letter takes two bytes, and the second has 10 as its top bits, so masking with
    // 0xC0 gives 0x80. A first byte such as 0xD0 would give 0xC0 and reveal a letter cut in half.
    EXPECT_TRUE(cut.back() == ' ' || (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
}

TEST_F(LevelStoreTest, SaveCheckLoadAndDeleteUseTheCleanedName) {
    LogCapture log;
    EditorMap map("Jump #2");
    map.param.push_back({});
    ASSERT_TRUE(LevelEditorManager::SaveLevel(map));
    // The file is looked up under the literal cleaned name, while the calls around it pass the raw
    // one and must clean it the same way.
    EXPECT_TRUE(fs::is_regular_file(dir / "CustomLevels" / "Jump 2.lvl"));
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist("Jump #2"));
    EXPECT_TRUE(log.Contains(LogLevel::Plain, "SAVE LEVEL Jump 2"));
    auto loaded = LevelEditorManager::LoadLevel(dir / "CustomLevels" / "Jump 2.lvl");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mapName, "Jump #2") << "the document keeps its own name";
    EXPECT_TRUE(log.Contains("LOAD LEVEL Jump 2"));
    LevelEditorManager::DeleteLevel("Jump #2");
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Jump #2"));
    EXPECT_TRUE(log.Contains("DELETE LEVEL Jump 2"));
    LevelEditorManager::DeleteLevel("never there");  // nothing happens
}

TEST_F(LevelStoreTest, ANameThatCleansToNothingIsNotStored) {
    LogCapture log;
    // Two spaces survive the cleaning of this name, yet spaces alone do not make a name that can
    // be stored.
    EXPECT_FALSE(LevelEditorManager::SaveLevel(EditorMap("#!?  ...")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no letter or digit"));
    EXPECT_FALSE(LevelEditorManager::SaveLevel(EditorMap("")));
    EXPECT_FALSE(LevelEditorManager::SaveLevel(EditorMap("!")));
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("#!?"));
    // The folder has to exist by now although each save was refused, since is_empty throws on a
    // missing path.
    EXPECT_TRUE(fs::is_empty(dir / "CustomLevels")) << "no file named .lvl";
    EXPECT_TRUE(LevelEditorManager::SaveLevel(EditorMap("#1")));
    EXPECT_TRUE(fs::is_regular_file(dir / "CustomLevels" / "1.lvl"));
}

TEST_F(LevelStoreTest, WithoutADataFolderNothingLandsInTheWorkingDirectory) {
    WriteBytes(dir / "plain-file", "x");
    // A path below a regular file can never become a folder, so creating it fails whatever rights
    // the user has.
    Files::SetDataFolder(dir / "plain-file" / "data");  // cannot be created
    const fs::path before = fs::current_path();
    fs::create_directories(dir / "cwd");
    // The working directory moves to an empty folder, so a file written to a relative path by
    // mistake would show up there.
    fs::current_path(dir / "cwd");
    LogCapture log;
    EXPECT_FALSE(LevelEditorManager::LevelFolder());
    EXPECT_FALSE(LevelEditorManager::SaveLevel(EditorMap("Lost")));
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist("Lost"));
    EXPECT_TRUE(LevelEditorManager::LoadLevels().empty());
    LevelEditorManager::DeleteLevel("Lost");
    EXPECT_GE(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveLevel: no data folder"));
    EXPECT_TRUE(fs::is_empty(dir / "cwd"));
    // The working directory belongs to the whole process, so it must be restored before other
    // tests run and before the scratch folder goes away.
    fs::current_path(before);
}

TEST_F(LevelStoreTest, AFailedSaveKeepsThePreviousFile) {
    EditorMap first("Keep");
    // This differs from the default of 50 that the second map keeps, so the two maps would not
    // give the same file.
    first.camOrthor = 11;
    ASSERT_TRUE(LevelEditorManager::SaveLevel(first));
    const fs::path file = dir / "CustomLevels" / "Keep.lvl";
    const auto before = *Files::ReadAll(file);

    // Text that is not UTF-8 cannot be written: the save fails as a whole.
    EditorMap broken("Keep");
    broken.param.push_back({});
    broken.param[0].objectName = "\xC3";
    LogCapture log;
    EXPECT_FALSE(LevelEditorManager::SaveLevel(broken));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(*Files::ReadAll(file), before);
    // Walking the folder, rather than testing for one name, catches a leftover file whatever it is
    // called.
    for (auto& e : fs::directory_iterator(dir / "CustomLevels"))
        EXPECT_EQ(e.path().filename(), "Keep.lvl") << "no temp file is left behind";
}

TEST_F(LevelStoreTest, ListingSkipsDamagedFilesOtherExtensionsAndFolders) {
    ASSERT_TRUE(LevelEditorManager::SaveLevel(EditorMap("One")));
    ASSERT_TRUE(LevelEditorManager::SaveLevel(EditorMap("Two")));
    const auto good = *Files::ReadAll(dir / "CustomLevels" / "One.lvl");
    WriteBytes(dir / "CustomLevels" / "Broken.lvl", good.substr(0, good.size() / 2));
    // The content is a valid level, so the extension alone must keep this file out of the list.
    WriteBytes(dir / "CustomLevels" / "notes.txt", good);
    fs::create_directories(dir / "CustomLevels" / "sub.lvl");
    fs::create_directories(dir / "CustomLevels" / "nested");
    // Another valid level, one folder down: the listing must not descend.
    WriteBytes(dir / "CustomLevels" / "nested" / "Three.lvl", good);

    LogCapture log;
    auto levels = LevelEditorManager::LoadLevels();
    std::vector<std::string> names;
    for (auto& l : levels) names.push_back(l.mapName);
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.lvl"));

    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(dir / "CustomLevels" / "Broken.lvl"));
    EXPECT_FALSE(LevelEditorManager::CheckLevelPathIsValid(dir / "missing.lvl"));
    EXPECT_TRUE(LevelEditorManager::CheckLevelPathIsValid(dir / "CustomLevels" / "One.lvl"));
    std::string error;
    // The optional second argument receives the reason, which includes the place in the file where
    // reading stopped.
    EXPECT_FALSE(LevelEditorManager::LoadLevel(dir / "CustomLevels" / "Broken.lvl", &error));
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
}

TEST_F(LevelStoreTest, DemoLevelsAreCopiedOncePerVersionAndNotUploadable) {
    TestClock clock;
    Engine engine(&clock);
    const auto demos = EditorModeData::LoadDemoLevels();
    ASSERT_GE(demos.size(), 3u);
    {
        // A player's own level with a demo's name is replaced by the demo.
        EditorMap mine(demos[0].mapName);
        ASSERT_TRUE(LevelEditorManager::SaveLevel(mine));
    }
    auto* holder = GameObject::Create("EditorModeData");
    // Adding the component is enough to set Instance, copy the demos and fill EditorMaps: the
    // checks below run without a tick in between.
    auto* data = holder->AddComponent<EditorModeData>();
    EXPECT_EQ(EditorModeData::Instance(), data);
    // The count equals the number of demos, not one more, because the player's level had the same
    // file name and was overwritten.
    EXPECT_EQ(data->EditorMaps.size(), demos.size());
    for (auto& m : data->EditorMaps) EXPECT_FALSE(m->canUpload) << m->mapName;
    // The fallback of 1 would come back if the key were missing, so a 0 proves that the flag was
    // written.
    EXPECT_EQ(SettingsStore::Shared().GetInt(EditorModeData::FirstTimeKey(), 1), 0);

    // Later starts of the same version leave the folder alone.
    LevelEditorManager::DeleteLevel(demos[1].mapName);
    Destroy(holder);
    engine.Tick();
    auto* again = GameObject::Create("EditorModeData")->AddComponent<EditorModeData>();
    // The deleted demo stays away, which leaves one level fewer than there are demos.
    EXPECT_EQ(again->EditorMaps.size(), demos.size() - 1);

    // A new version copies them again.
    SettingsStore::Shared().DeleteKey(EditorModeData::FirstTimeKey());
    Destroy(again->gameObject());
    engine.Tick();
    again = GameObject::Create("EditorModeData")->AddComponent<EditorModeData>();
    EXPECT_EQ(again->EditorMaps.size(), demos.size());
}

TEST_F(LevelStoreTest, TheStartCopiesTheDemoLevelsOncePerVersionWithoutTheEditorData) {
    const auto demos = EditorModeData::LoadDemoLevels();
    ASSERT_GE(demos.size(), 3u);
    // With no component present, the copy below can come only from the static call.
    ASSERT_EQ(EditorModeData::Instance(), nullptr);
    EditorModeData::CopyDemoLevelsOnFirstStart();
    EXPECT_EQ(SettingsStore::Shared().GetInt(EditorModeData::FirstTimeKey(), 1), 0);
    const auto stored = LevelEditorManager::LoadLevels();
    ASSERT_EQ(stored.size(), demos.size());
    for (const EditorMap& demo : demos)
        EXPECT_TRUE(LevelEditorManager::CheckLevelExist(demo.mapName)) << demo.mapName;
    for (const EditorMap& level : stored) EXPECT_FALSE(level.canUpload) << level.mapName;

    // Later starts of the version leave the folder as the player left it; a new version copies.
    LevelEditorManager::DeleteLevel(demos[2].mapName);
    EditorModeData::CopyDemoLevelsOnFirstStart();
    EXPECT_FALSE(LevelEditorManager::CheckLevelExist(demos[2].mapName));
    // With its flag gone, this version looks as if it had never started, so the next call copies
    // again and brings demos[2] back.
    SettingsStore::Shared().DeleteKey(EditorModeData::FirstTimeKey());
    EditorModeData::CopyDemoLevelsOnFirstStart();
    EXPECT_TRUE(LevelEditorManager::CheckLevelExist(demos[2].mapName));
}

}  // namespace
}  // namespace crashlab
