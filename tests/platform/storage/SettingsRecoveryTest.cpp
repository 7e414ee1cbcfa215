// A damaged or emptied store gives back every row that can still be read, on top of the last
// good copy, and says what it mended.
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Adding 10000 keeps the numbers at five digits, so for the 3000 keys used here text order equals
// index order: "key 10000" to "key 12999".
std::string KeyName(int i) {
    return "key " + std::to_string(10000 + i);
}
// The value depends on the index, so a row returned under the wrong key is noticed. For i = 27 it
// is 90 times 'b' followed by "192". The length makes the rows fill many pages.
std::string LongValue(int i) {
    return std::string(90, static_cast<char>('a' + i % 26)) + std::to_string(i * 7 + 3);
}

// Opening for both reading and writing keeps the rest of the file; an output stream alone would
// truncate it.
void Overwrite(const fs::path& file, long offset, const std::string& bytes) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(offset);
    stream << bytes;
}

// The keys another program can still look up one by one in a damaged file.
std::set<std::string> ReadableKeys(const fs::path& file, int count) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    // Read-only, so taking this baseline cannot change the damaged file before the store opens it.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &lookup, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string key = KeyName(i);
        sqlite3_bind_text(lookup, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // A step that fails on the bad page counts as unreadable, just like a missing row. The
        // reset below readies the statement for the next key in either case.
        if (sqlite3_step(lookup) == SQLITE_ROW) keys.insert(key);
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
    return keys;
}

TEST(SettingsRecovery, OneBadPageKeepsEveryReadableValue) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    constexpr int kCount = 3000;
    {
        // The block ends the store's life before its file is measured and damaged from outside.
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < kCount; ++i) ASSERT_TRUE(store.SetString(KeyName(i), LongValue(i)));
        ASSERT_TRUE(store.SetInt("Coin", 4321));
    }
    // A page in the middle of the table's leaves; page 1 is the header, page 2 the table's root.
    const auto size = fs::file_size(file);
    // Counts pages from zero: a file of 100 pages gives 50, and the overwrite starts at byte
    // 204,800.
    const long page = static_cast<long>(size / 4096 / 2);
    // Keeps the damage well away from the header and the root, whose loss would take far more than
    // one page of rows.
    ASSERT_GT(page, 10);
    Overwrite(file, page * 4096, std::string(4096, '\x5a'));
    // Must run before the store opens the file, because opening replaces it with a mended one.
    const std::set<std::string> readable = ReadableKeys(file, kCount);
    ASSERT_LT(readable.size(), static_cast<size_t>(kCount));           // the page held some rows
    ASSERT_GT(readable.size(), static_cast<size_t>(kCount * 9 / 10));  // and only a page's worth

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    // A scan may also read a divider key kept on an inner page; whatever comes back is exact.
    int kept = 0;
    for (int i = 0; i < kCount; ++i)
        if (readable.count(KeyName(i)) || store.HasKey(KeyName(i))) {
            // The default "lost" matches no stored value, so a readable key the store failed to
            // bring back fails here.
            ASSERT_EQ(store.GetString(KeyName(i), "lost"), LongValue(i)) << KeyName(i);
            ++kept;
        }
    // Each readable key was counted in kept, so the difference is the number of extra rows the
    // scan found.
    EXPECT_LE(kept - static_cast<int>(readable.size()), 2);
    EXPECT_EQ(store.GetInt("Coin"), 4321);
    const auto recovery = store.TakeRecovery();
    ASSERT_TRUE(recovery);
    // The extra one is "Coin", which is not among the numbered keys counted in kept.
    EXPECT_EQ(recovery->salvaged, kept + 1);
    EXPECT_TRUE(recovery->rowsLost);
    EXPECT_FALSE(recovery->copyUsed);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(kept + 1) + " values"));
    EXPECT_FALSE(store.TakeRecovery());  // told once
    // The values are in the fresh file, not only in memory.
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("Coin"), 4321);
    // The mended file opens as a healthy one, so the second opening has nothing to report.
    EXPECT_FALSE(store.LastRecovery());
}

TEST(SettingsRecovery, LastGoodCopyRestoresAnUnreadableOrEmptyStore) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
        bool empty;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { Overwrite(f, 0, std::string(8192, '\x13')); }, false},
        {"empty file", [](const fs::path& f) { fs::resize_file(f, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path file = dir / "settings.db";
        {
            SettingsStore store;
            ASSERT_TRUE(store.Open(file));
            // With no waiting time between copies, the copy follows the writes below and ends up
            // with all three values.
            store.SetCopyInterval(std::chrono::seconds(0));
            ASSERT_TRUE(store.SetInt("Coin", 77));
            ASSERT_TRUE(store.SetString("ShopItemOwned", "DOLL0-VEHICLE3"));
            ASSERT_TRUE(store.SetFloat("TimeIntersitial", 12.5f));
        }
        ASSERT_TRUE(fs::exists(SettingsStore::LastGoodPath(file)));
        c.damage(file);

        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("Coin"), 77);
        EXPECT_EQ(store.GetString("ShopItemOwned"), "DOLL0-VEHICLE3");
        EXPECT_EQ(store.GetFloat("TimeIntersitial"), 12.5f);
        const auto recovery = store.LastRecovery();
        ASSERT_TRUE(recovery);
        EXPECT_EQ(recovery->emptyFile, c.empty);
        EXPECT_TRUE(recovery->copyUsed);
        // All three values come from the copy and none from the damaged file, which is why
        // salvaged is 0.
        EXPECT_EQ(recovery->fromCopy, 3);
        EXPECT_EQ(recovery->salvaged, 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        if (c.empty) EXPECT_TRUE(log.Contains(LogLevel::Warning, "empty"));
    }
}

// SQLite takes a zero-length file for a new, valid database and opens it without an error. The
// store therefore has to notice the empty file itself, or the loss of the values would pass
// unseen.
TEST(SettingsRecovery, AnEmptyFileWithoutACopyIsReportedNotSilentlyReplaced) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    { std::ofstream touch(file); }
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "empty"));
    const auto recovery = store.TakeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_TRUE(recovery->emptyFile);
    EXPECT_FALSE(recovery->copyUsed);
    EXPECT_TRUE(store.SetInt("Coin", 5));
}

TEST(SettingsRecovery, CopiesAreTakenAtAHealthyStartAndAtMostOnceAnInterval) {
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    const fs::path copy = SettingsStore::LastGoodPath(file);
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("Coin", 1));
    EXPECT_FALSE(fs::exists(copy));  // within the first minute
    store.Close();
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(fs::exists(copy));  // the start of a store with values
    // This write falls within the interval after the copy taken at the opening, so the copy must
    // keep the older value, 1.
    ASSERT_TRUE(store.SetInt("Coin", 2));
    store.Close();
    {
        SettingsStore fromCopy;
        // The copy is a complete store of its own and can be opened like any other.
        ASSERT_TRUE(fromCopy.Open(copy));
        EXPECT_EQ(fromCopy.GetInt("Coin"), 1);
    }
}

}  // namespace
}  // namespace crashlab
