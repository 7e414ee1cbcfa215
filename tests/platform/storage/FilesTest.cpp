/*
 * Tests atomic saves, whole-file reads, and the lookup of the data and content folders, working on
 * real files in a scratch folder. The save tests write through Files::AtomicSave, read back
 * through Files::ReadAll and list the folder, so wrong bytes and stray files both show up. The
 * folder tests change process-wide state, namely environment variables and the overrides held by
 * Files. EnvVar and FolderOverridesReset undo those changes in their destructors, which also run
 * when an ASSERT leaves a test early.
 */
#include "platform/storage/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "platform/core/Log.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Sorted because directory_iterator promises no order and the callers compare whole lists.
// Subfolders are listed by name but not entered.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces any previous content. The stream closes on return, so the bytes can be read through
// another handle straight away. The parent folder has to exist already.
void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Sets or clears an environment variable for one scope, restoring the old value after.
class EnvVar {
  public:
    // A null value unsets the variable, while "" sets it to an empty string; the folder lookup
    // tests need both states.
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv or unsetenv runs, since either may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    // A copy would restore the variable a second time, possibly after a later scope had changed
    // it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    std::string name_;
    // Empty when the variable was unset before, so the destructor unsets it again instead of
    // leaving an empty value.
    std::optional<std::string> old_;
};

// Puts the folder overrides back to their defaults whatever the test did.
struct FolderOverridesReset {
    // An empty path clears an override. Tests declare this object first, so it is destroyed last,
    // after their EnvVar objects have restored the environment.
    ~FolderOverridesReset() {
        Files::SetDataFolder({});
        Files::SetContentFolder({});
    }
};

TEST(FilesAtomicSave, WritesOverwritesAndReadsBackExactBytes) {
    ScratchDir dir;
    const fs::path target = dir / "level.lvl";
    // The explicit length of 6 keeps the bytes after the embedded NUL; built from the bare
    // literal, the string would end after "a".
    const std::string withNul("a\0b\n\r\xff", 6);
    // 3,145,745 bytes: several megabytes, with 17 extra so the size is no round multiple of a
    // block.
    const std::string large(3 * 1024 * 1024 + 17, 'x');
    // Each payload replaces the previous one, so shrinking and growing files are both covered.
    for (const std::string& payload : {std::string("first"), large, std::string(), withNul}) {
        std::string error;
        ASSERT_TRUE(Files::AtomicSave(target, payload, &error)) << error;
        auto read = Files::ReadAll(target, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, payload);
        // Only the target may remain, so a temporary file left by a successful save fails here.
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"level.lvl"});
    }

    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. The owner may write, everyone
    // may read.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(FilesAtomicSave, ByteSpanOverloadAndMissingParentFolders) {
    ScratchDir dir;
    // Neither OnlineLevels nor abc exists yet, so the save has to create both levels.
    const fs::path target = dir / "OnlineLevels" / "abc" / "level.lvl";
    const std::vector<std::byte> bytes{std::byte{0}, std::byte{0x80}, std::byte{0x41}};
    ASSERT_TRUE(Files::AtomicSave(target, std::span<const std::byte>(bytes)));
    auto read = Files::ReadAll(target);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::string("\0\x80\x41", 3));
}

TEST(FilesAtomicSave, FailureKeepsPreviousContentAndLeavesNoTempFile) {
    struct Case {
        const char* name;
        // Prepares the folder and returns the target to save to.
        fs::path (*prepare)(const fs::path& folder);
        bool needsNonRoot;
    };
    // Each case leaves the text "previous" somewhere else: inside the target folder, in the file
    // standing where a parent folder should be, or in the target itself.
    const Case cases[] = {
        {"target is a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "taken");
             WriteFile(folder / "taken" / "inside", "previous");
             return folder / "taken";
         },
         false},
        {"parent is a file",
         [](const fs::path& folder) {
             WriteFile(folder / "plain", "previous");
             return folder / "plain" / "level.lvl";
         },
         false},
        {"folder is read-only",
         [](const fs::path& folder) {
             WriteFile(folder / "level.lvl", "previous");
             // Without the write bit no entry can be added or renamed here, yet the folder can
             // still be listed and its files read.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return folder / "level.lvl";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser writes into read-only folders anyway, so that case proves nothing there.
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        ScratchDir dir;
        const fs::path target = c.prepare(dir.path());
        // Taken after the preparation and before the save, so any difference later comes from the
        // failed save.
        const auto namesBefore = FileNames(dir.path());

        LogCapture log;
        std::string error;
        EXPECT_FALSE(Files::AtomicSave(target, "new content", &error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, target.string()));

        // Deleting entries needs write permission on their folder, so it is given back here. The
        // checks above are EXPECTs, so a failure in them does not skip this step.
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(FileNames(dir.path()), namesBefore);
        // Finds where the case put its old text. For plain/level.lvl the target is neither a
        // folder nor an existing file, so the parent, plain, is read.
        const fs::path previous = fs::is_directory(target) ? target / "inside"
                                  : fs::exists(target)     ? target
                                                           : target.parent_path();
        EXPECT_EQ(Files::ReadAll(previous), "previous");
    }
}

TEST(FilesAtomicSave, ReportsTheSystemReason) {
    ScratchDir dir;
    fs::create_directory(dir / "taken");
    LogCapture log;
    std::string error;
    ASSERT_FALSE(Files::AtomicSave(dir / "taken", "x", &error));
    // The message has to carry the system's own text for the error, not just the path.
    EXPECT_NE(error.find(std::strerror(EISDIR)), std::string::npos) << error;
}

// Unlike a failed save, a failed read is left to the caller to report: the error string is filled
// and the log stays empty.
TEST(FilesReadAll, FailuresNameThePathWithoutLogging) {
    ScratchDir dir;
    fs::create_directory(dir / "folder");
    for (const fs::path& file : {dir / "missing.rpl", dir / "folder"}) {
        LogCapture log;
        std::string error;
        EXPECT_EQ(Files::ReadAll(file, &error), std::nullopt);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(FilesDataFolder, ResolvesFromEnvironmentAndCreatesTheFolder) {
    FolderOverridesReset reset;
    Files::SetDataFolder({});
    ScratchDir dir;
    // These strings own the text that the cases below point to, so they must outlive the loop.
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    const fs::path fromHome = dir / "home" / ".local" / "share" / "crashlab";
    struct Case {
        const char* name;
        const char* xdgValue;
        const char* homeValue;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME wins", xdg.c_str(), home.c_str(), dir / "xdg" / "crashlab"},
        {"empty XDG_DATA_HOME", "", home.c_str(), fromHome},
        {"unset XDG_DATA_HOME", nullptr, home.c_str(), fromHome},
        {"relative XDG_DATA_HOME is ignored", "relative/dir", home.c_str(), fromHome},
        {"no HOME either", nullptr, nullptr, std::nullopt},
        {"empty HOME", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar xdgVar("XDG_DATA_HOME", c.xdgValue);
        EnvVar homeVar("HOME", c.homeValue);
        LogCapture log;
        std::string error;
        const auto folder = Files::DataFolder(&error);
        EXPECT_EQ(folder, c.expected);
        if (c.expected) {
            // Nothing under the scratch folder exists at first, so the lookup itself must create
            // the whole chain. Three cases share the HOME path; the first of them proves its
            // creation.
            EXPECT_TRUE(fs::is_directory(*c.expected));
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_NE(error.find("HOME"), std::string::npos) << error;
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        }
    }
}

TEST(FilesDataFolder, OverrideWinsAndCountsAsAChange) {
    FolderOverridesReset reset;
    ScratchDir dir;
    EnvVar xdgVar("XDG_DATA_HOME", (dir / "xdg").c_str());
    const uint64_t before = Files::DataFolderGeneration();

    Files::SetDataFolder(dir / "chosen");
    // An override is used exactly as given; "crashlab" is appended only to the environment's
    // folders.
    EXPECT_EQ(Files::DataFolder(), dir / "chosen");
    EXPECT_TRUE(fs::is_directory(dir / "chosen"));
    EXPECT_GT(Files::DataFolderGeneration(), before);

    Files::SetDataFolder({});
    EXPECT_EQ(Files::DataFolder(), dir / "xdg" / "crashlab");
}

TEST(FilesDataFolder, UncreatableFolderIsReportedNotThrown) {
    FolderOverridesReset reset;
    ScratchDir dir;
    WriteFile(dir / "plain", "x");
    // A folder cannot be created beneath a regular file, so this fails for the superuser too.
    Files::SetDataFolder(dir / "plain" / "data");
    LogCapture log;
    std::string error;
    EXPECT_EQ(Files::DataFolder(&error), std::nullopt);
    EXPECT_NE(error.find((dir / "plain" / "data").string()), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(FilesContentFolder, OverrideThenEnvironmentThenBuildTree) {
    FolderOverridesReset reset;
    {
        // The inner scope ends before fromEnv is built, so the two changes to the same variable
        // nest cleanly.
        EnvVar unset("CRASHLAB_CONTENT_DIR", nullptr);
        EXPECT_EQ(Files::ContentFolder().filename(), "content");
        EXPECT_TRUE(fs::is_directory(Files::ContentFolder()));
    }
    // This path need not exist: the result is only compared, unlike the default folder above.
    EnvVar fromEnv("CRASHLAB_CONTENT_DIR", "/opt/crashlab/content");
    EXPECT_EQ(Files::ContentFolder(), "/opt/crashlab/content");
    Files::SetContentFolder("/elsewhere");
    EXPECT_EQ(Files::ContentFolder(), "/elsewhere");
    Files::SetContentFolder({});
    EXPECT_EQ(Files::ContentFolder(), "/opt/crashlab/content");
}

}  // namespace
}  // namespace crashlab
