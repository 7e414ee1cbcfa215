/*
 * Tests the typed key-value store kept in an SQLite file: exact round trips, defaults, deletion,
 * damaged files, refused writes and the shared instance. The usual pattern is to write through a
 * store, close it and open the same file again, which separates what reached the disk from what
 * was only held in memory. Helpers act on the file from outside, either with raw bytes or through
 * a second SQLite connection, to imitate damage and interference. LogCapture is created after the
 * preparation where messages are counted, so only the step under test is measured.
 */
#include "platform/storage/Settings.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

using Value = std::variant<int32_t, float, std::string>;

// The alternative held by value picks the setter and getter that Set and ExpectStored use.
struct Entry {
    std::string key;
    Value value;
};

void Set(SettingsStore& store, const Entry& entry) {
    if (auto* i = std::get_if<int32_t>(&entry.value))
        EXPECT_TRUE(store.SetInt(entry.key, *i)) << entry.key;
    else if (auto* f = std::get_if<float>(&entry.value))
        EXPECT_TRUE(store.SetFloat(entry.key, *f)) << entry.key;
    else
        EXPECT_TRUE(store.SetString(entry.key, std::get<std::string>(entry.value))) << entry.key;
}

// Floats are compared by bit pattern so that NaN and -0.0 count as kept only when exact.
void ExpectStored(const SettingsStore& store, const Entry& entry) {
    // The defaults passed to the getters below equal no value in the test's entries, so a getter
    // that falls back to its default cannot pass for a stored value.
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    if (auto* i = std::get_if<int32_t>(&entry.value)) {
        EXPECT_EQ(store.GetInt(entry.key, 12345), *i);
    } else if (auto* f = std::get_if<float>(&entry.value)) {
        // An ordinary comparison would fail for NaN, which is unequal to itself, and would let 0.0
        // pass for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(entry.key, 12345.0f)),
                  std::bit_cast<uint32_t>(*f));
    } else {
        EXPECT_EQ(store.GetString(entry.key, "fallback"), std::get<std::string>(entry.value));
    }
}

// SQLite names its side files after the database with -wal or -shm added. They are left out so
// that one damaged store counts once. The order is unspecified, so callers use the count, or the
// first name when there is just one.
std::vector<std::string> DamagedCopies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            names.push_back(name);
    }
    return names;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Runs SQL on a file through a separate connection, as another program would.
void RunSql(const fs::path& file, const char* sql) {
    // Creates the database if the file is missing, which the "unrelated schema" case relies on. A
    // failed ASSERT here leaves only this helper, not the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // SQLite allocates the message and the caller must free it; freeing a null pointer does
    // nothing.
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(SettingsStore, TypedValuesRoundTripAndSurviveReopen) {
    // Holds the extremes of each type and awkward keys. "CanShowBanner" with and without trailing
    // blanks must stay two keys, the empty key is allowed, and the key holding SQL must be stored
    // as plain text. The second NaN checks that its payload bits survive too.
    const std::vector<Entry> entries = {
        {"Coin", int32_t{0}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"minus one", int32_t{-1}},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"nan payload", std::bit_cast<float>(uint32_t{0x7fc12345})},
        {"minus zero", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"minus inf", -std::numeric_limits<float>::infinity()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"CameraAspectGame", 0.56f},
        {"empty", std::string()},
        {"long", std::string(2 * 1024 * 1024, 'z')},
        {"nul inside", std::string("a\0b", 3)},
        {"SavedUserName", std::string("Имя 🎮 名前")},
        {"CanShowBanner  ", int32_t{1}},
        {"CanShowBanner", int32_t{2}},
        {" leading blank", int32_t{3}},
        {"", int32_t{4}},
        {"ключ 🎮", int32_t{5}},
        {"'); DROP TABLE settings; --", std::string("quote's \"value\"")},
    };
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(store.IsPersistent());
        for (const Entry& entry : entries) Set(store, entry);
        // Checked only after the last write, so an entry overwritten by a similar key would show.
        // This pass reads the open store, the one after reopening reads what the file kept.
        for (const Entry& entry : entries) ExpectStored(store, entry);
    }
    LogCapture log;
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    for (const Entry& entry : entries) ExpectStored(reopened, entry);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsStore, ValueKeepsItsTypeAndOtherTypesReadDefault) {
    ScratchDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir / "settings.db"));
    ASSERT_TRUE(store.SetInt("Sound", 1));
    // The stored integer 1 is not converted to 1.0 or "1"; a getter of another type behaves as if
    // the key were absent.
    EXPECT_EQ(store.GetFloat("Sound", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("Sound", "d"), "d");

    // Writing another type replaces the key, on disk too.
    ASSERT_TRUE(store.SetString("Sound", "on"));
    // The first pass checks the store that made the change, then reopens it; the second checks
    // what was loaded from disk.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "open" : "reopened");
        EXPECT_EQ(store.GetInt("Sound", 7), 7);
        EXPECT_EQ(store.GetFloat("Sound", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("Sound", "d"), "on");
        store.Close();
        ASSERT_TRUE(store.Open(dir / "settings.db"));
    }
}

TEST(SettingsStore, AbsentAndDeletedKeysReadDefault) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("retention"));
    EXPECT_EQ(store.GetInt("retention", -1), -1);
    EXPECT_EQ(store.GetFloat("retention", 40.0f), 40.0f);
    EXPECT_EQ(store.GetString("retention", "+07:00"), "+07:00");

    // Deleting the middle key of three shows that its neighbours are left alone.
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(store.SetInt(key, 1));
    ASSERT_TRUE(store.DeleteKey("b"));
    // Deleting an absent key is a success, since the key is gone afterwards either way.
    EXPECT_TRUE(store.DeleteKey("never there"));
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("b", 9), 9);

    ASSERT_TRUE(store.DeleteAll());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    struct Case {
        const char* name;
        // Called on an empty scratch folder, so each case first creates the file it then damages.
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string garbage;
             // Multiplying by an odd number runs through all 256 byte values before repeating: 11,
             // 48, 85 and so on.
             for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>(i * 37 + 11));
             WriteFile(file, garbage);
         }},
        {"unrelated schema",
         [](const fs::path& file) {
             // A perfectly valid database, but not a settings store; it must be set aside rather
             // than have a table added to it.
             RunSql(file,
                    "CREATE TABLE scores(name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES('someone', 3);");
         }},
        {"store of an unknown version",
         [](const fs::path& file) {
             {
                 SettingsStore store;
                 store.Open(file);
                 store.SetInt("Coin", 5);
             }
             // user_version is a number in the SQLite header left for programs to use. The rows
             // stay intact, so the version alone has to make the store refuse the file.
             RunSql(file, "PRAGMA user_version = 99;");
         }},
        {"own header but the table is gone",
         [](const fs::path& file) {
             {
                 SettingsStore store;
                 store.Open(file);
                 store.SetInt("Coin", 5);
             }
             // Dropping the table leaves the header fields as they were, so checking the header
             // alone would accept this file.
             RunSql(file, "DROP TABLE settings;");
         }},
        {"row of an unknown type",
         [](const fs::path& file) {
             {
                 SettingsStore store;
                 store.Open(file);
                 store.SetInt("Coin", 5);
             }
             // The table's own CHECK would refuse type 7, so the checks are switched off for this
             // connection first. The update has no WHERE and changes the single row.
             RunSql(file,
                    "PRAGMA ignore_check_constraints = ON;"
                    "UPDATE settings SET type = 7;");
         }},
        {"corrupt page",
         [](const fs::path& file) {
             {
                 SettingsStore store;
                 store.Open(file);
                 // 500 rows do not fit in one page, so the root destroyed below only leads to the
                 // pages that hold them.
                 for (int i = 0; i < 500; ++i) store.SetInt("key " + std::to_string(i), i);
             }
             // Page size is 4096 by default; the second page is the root of the table's tree.
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             // The first page covers bytes 0 to 4095, so the second starts at 4096.
             stream.seekp(4096);
             stream << std::string(4096, '\x5a');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path file = dir / "settings.db";
        c.damage(file);
        // Read before the store touches the file, to compare with the copy set aside later.
        const auto damagedBytes = Files::ReadAll(file);
        ASSERT_TRUE(damagedBytes);

        // Starts after the damage step, so messages from the stores used there are not counted.
        LogCapture log;
        SettingsStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(store.IsPersistent());
        const auto copies = DamagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / copies[0]).string()));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        // The user's data is set aside untouched, not deleted.
        EXPECT_EQ(Files::ReadAll(dir / copies[0]), damagedBytes);

        // Three of the cases had stored Coin as 5. The fresh store must not show it, or data of an
        // unknown form would have been taken over.
        EXPECT_FALSE(store.HasKey("Coin"));
        ASSERT_TRUE(store.SetInt("Coin", 42));
        store.Close();
        log.Clear();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("Coin"), 42);
        // The replacement file opens without a message, so the damage is not reported again.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(SettingsStore, RepeatedDamageGetsDistinctNames) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    LogCapture log;
    // The rounds follow each other at once, so a name made only from a coarse clock would repeat
    // and one copy would replace another. Each round's store is destroyed before the next damage
    // is written.
    for (int round = 0; round < 3; ++round) {
        WriteFile(file, std::string(4096, '\x01'));
        SettingsStore store;
        EXPECT_TRUE(store.Open(file));
    }
    EXPECT_EQ(DamagedCopies(dir.path()).size(), 3u);
}

TEST(SettingsStore, UnusableLocationRunsInMemoryAndSaysSoOnce) {
    ScratchDir dir;
    WriteFile(dir / "plain", "x");
    LogCapture log;
    SettingsStore store;
    // The parent is a regular file, so no database can be created there. Open returns false, yet
    // the store stays usable, and the writes below succeed in memory.
    EXPECT_FALSE(store.Open(dir / "plain" / "settings.db"));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("Coin", 3));
    EXPECT_TRUE(store.SetString("SavedUserName", "me"));
    EXPECT_EQ(store.GetInt("Coin"), 3);
    EXPECT_EQ(store.GetString("SavedUserName"), "me");
    // One message covers the failed opening and both writes; the writes add none of their own.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "memory only"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "plain" / "settings.db").string()));
    // Nothing is moved aside: the file in the way is not a damaged store.
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_EQ(Files::ReadAll(dir / "plain"), "x");
}

TEST(SettingsStore, RefusedWriteKeepsThePreviousValueInMemoryAndOnDisk) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("Coin", 1));
    // Another program makes the file refuse these writes, as a full disk or an I/O error would.
    RunSql(file,
           "CREATE TRIGGER refuse_update BEFORE UPDATE ON settings WHEN NEW.key = 'Coin' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
           "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings WHEN NEW.key = 'Spin' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    LogCapture log;
    // The update trigger fires only if the store updates the existing row. Deleting and inserting
    // it again would slip past both triggers, as the insert trigger watches only "Spin".
    EXPECT_FALSE(store.SetInt("Coin", 2));
    // Changing the type of an existing key is refused as well and must not leave the key half
    // changed.
    EXPECT_FALSE(store.SetString("Coin", "two"));
    EXPECT_FALSE(store.SetFloat("Spin", 1.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Coin\""));
    // Memory must not run ahead of the file: Coin still reads 1 after two refused writes, and
    // Spin, which was never stored, does not appear.
    EXPECT_EQ(store.GetInt("Coin"), 1);
    EXPECT_FALSE(store.HasKey("Spin"));

    // Neither trigger matches this key, so it shows that earlier refusals do not block later
    // writes.
    ASSERT_TRUE(store.SetInt("Other", 5));
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("Coin"), 1);
    EXPECT_FALSE(store.HasKey("Spin"));
    EXPECT_EQ(store.GetInt("Other"), 5);
}

TEST(SettingsStore, ClosedStoreReadsDefaultsAndRefusesWrites) {
    LogCapture log;
    SettingsStore store;
    EXPECT_EQ(store.GetInt("Coin", 8), 8);
    EXPECT_FALSE(store.SetInt("Coin", 1));
    EXPECT_FALSE(store.HasKey("Coin"));
    // The single error belongs to the refused write; reading from a closed store logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(SettingsStoreShared, FollowsChosenFileAndDataFolder) {
    ScratchDir dir;
    // Declared after the scratch folder and so destroyed before it: the shared store lets go of
    // files there first, and later tests do not inherit the chosen file or folder.
    struct Restore {
        ~Restore() {
            SettingsStore::UseSharedFile(std::nullopt);
            Files::SetDataFolder({});
        }
    } restore;

    SettingsStore::UseSharedFile(dir / "one.db");
    ASSERT_TRUE(SettingsStore::Shared().SetInt("Coin", 11));
    SettingsStore::UseSharedFile(dir / "two.db");
    // The key written to one.db must not show through, so switching files also has to drop the
    // values held in memory.
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Coin"));
    SettingsStore::UseSharedFile(dir / "one.db");
    // Coming back to the first file loads its value again, which proves it was written there
    // before the switch.
    EXPECT_EQ(SettingsStore::Shared().GetInt("Coin"), 11);

    // Without a chosen file the store lives in the data folder and moves with it.
    SettingsStore::UseSharedFile(std::nullopt);
    Files::SetDataFolder(dir / "dataA");
    ASSERT_TRUE(SettingsStore::Shared().SetInt("Coin", 22));
    EXPECT_TRUE(fs::exists(dir / "dataA" / "settings.db"));
    Files::SetDataFolder(dir / "dataB");
    // No call tells the store that the folder moved; Shared has to notice the change by itself.
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Coin"));
    // The lookup above was enough to create the file in the new folder; nothing was written to it.
    EXPECT_TRUE(fs::exists(dir / "dataB" / "settings.db"));
    Files::SetDataFolder(dir / "dataA");
    EXPECT_EQ(SettingsStore::Shared().GetInt("Coin"), 22);
}

}  // namespace
}  // namespace crashlab
