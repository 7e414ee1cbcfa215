#pragma once
// The game's stored settings: a typed key-value store of int32, float32 and string values kept in
// a SQLite file. Reads come from memory; every write is on disk when it returns, so a crash or a
// killed process loses nothing that was reported as saved. A damaged file is set aside (never
// deleted) and replaced by a fresh store that holds every row that could still be read from it,
// on top of the last good copy (settings.db.last-good, taken with SQLite's backup API at most once
// a minute while values change, and once at each healthy start).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace crashlab {

// What opening the store had to mend. The game tells the player from this.
struct SettingsRecovery {
    std::filesystem::path file;
    std::filesystem::path movedTo;  // the damaged file's new name; empty for an empty file
    bool emptyFile = false;         // the file was there but held nothing
    int salvaged = 0;               // rows read back from the damaged file
    int fromCopy = 0;               // rows that came from the last good copy only
    bool copyUsed = false;          // a last good copy was read
    bool rowsLost = false;          // part of the damaged file could not be read
};

class SettingsStore {
  public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the store in `file`. A damaged or foreign file is moved aside with a
    // warning and a fresh store is made in its place. Returns false when no file could be used at
    // all; the store then keeps values in memory only, and has said so once in the log.
    bool Open(const std::filesystem::path& file);
    void Close();

    // True while values reach a file; false when closed or running in memory only.
    bool IsPersistent() const;

    // What the last Open mended, if anything.
    std::optional<SettingsRecovery> LastRecovery() const;
    // The same, once: a second call gives nothing until the store is mended again.
    std::optional<SettingsRecovery> TakeRecovery();

    // The last good copy of `file`.
    static std::filesystem::path LastGoodPath(const std::filesystem::path& file);
    // Least time between two last good copies (a minute unless told; tests use 0).
    void SetCopyInterval(std::chrono::steady_clock::duration interval);

    // A key of another type, or an absent key, reads as the caller's default.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& fallback = "") const;
    bool HasKey(std::string_view key) const;

    // Each write is its own durable transaction and replaces the key whatever its previous type.
    // Returns false (and logs) when the value could not be stored; the previous value stays.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The process-wide store, opened lazily in Files::DataFolder()/settings.db, and reopened there
    // when the data folder changes.
    static SettingsStore& Shared();
    // Points the shared store at another file (tests, tools); nullopt returns it to the data
    // folder. Closes the shared store at once; the next Shared() call opens the new file.
    static void UseSharedFile(std::optional<std::filesystem::path> file);

  private:
    using Value = std::variant<int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    enum class Mode { Closed, OnDisk, MemoryOnly };

    // Why a file could not be used: `damaged` when the file itself is at fault (not a database,
    // corrupt, a foreign schema) and setting it aside will help.
    struct OpenFailure {
        bool damaged = false;
        std::string reason;
    };

    std::optional<OpenFailure> OpenFile(const std::filesystem::path& file);
    std::optional<OpenFailure> LoadCache();
    void CloseDatabase();
    void CloseLocked();
    void OpenInMemory(std::string_view reason);
    bool Store(std::string_view key, Value value);
    bool Remove(std::string_view key);
    bool Step(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    // Rows come back in the fresh store: the last good copy's, then the damaged file's on top.
    void Recover(SettingsRecovery& recovery);
    void CopyIfDue(bool force);

    mutable std::mutex mutex_;
    Mode mode_ = Mode::Closed;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;
    Cache cache_;
    std::optional<SettingsRecovery> recovery_;
    bool recoveryTaken_ = false;
    bool changedSinceCopy_ = false;
    std::chrono::steady_clock::duration copyInterval_ = std::chrono::minutes(1);
    std::chrono::steady_clock::time_point lastCopy_{};
};

}  // namespace crashlab
