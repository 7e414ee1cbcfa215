#include "platform/storage/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <ctime>
#include <map>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// Writes the file's data through to the disk.
std::error_code FlushFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    int rc;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    const std::error_code result =
        rc == 0 ? std::error_code{} : std::error_code{errno, std::generic_category()};
    ::close(fd);
    return result;
}

namespace fs = std::filesystem;

// Marks the file as ours, so that a foreign SQLite file in our place is recognised and set aside
// instead of being written into.
constexpr int kApplicationId = 0x43724c62;
constexpr int kSchemaVersion = 1;

// How each value's type is written in the `type` column. Floats are kept as their 32 bit pattern
// in an integer: SQLite turns a NaN into NULL, and the bit pattern keeps -0.0 and NaN exact.
enum StoredType : int { kStoredInt = 0, kStoredFloat = 1, kStoredString = 2 };

constexpr const char* kCreateSchema = R"sql(
    CREATE TABLE IF NOT EXISTS settings(
        key TEXT PRIMARY KEY NOT NULL,
        type INTEGER NOT NULL,
        value NOT NULL,
        CHECK ((type IN (0, 1) AND typeof(value) = 'integer') OR
               (type = 2 AND typeof(value) = 'text'))
    ) WITHOUT ROWID;
)sql";

constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteEvery = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";

// A waiting writer (a second game instance, a tool) gets this long before a write fails.
constexpr int kBusyTimeoutMs = 2000;

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One prepared statement that lives for a single query during opening.
class Query {
  public:
    Query(sqlite3* db, const char* sql) {
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() {
        if (code_ != SQLITE_OK && code_ != SQLITE_ROW) return code_;
        code_ = sqlite3_step(stmt_);
        return code_;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

std::optional<int64_t> SingleInteger(sqlite3* db, const char* sql, int* code) {
    Query query(db, sql);
    *code = query.Step();
    if (*code != SQLITE_ROW) return std::nullopt;
    *code = SQLITE_OK;
    return sqlite3_column_int64(query.get(), 0);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// SQLite keeps a database in up to three files; they travel together.
const char* const kCompanionSuffixes[] = {"", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

// Renames the database and its companions to an unused "<name>.damaged-<UTC time>" name, so the
// user's data survives for inspection. Returns the new name of the main file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
    std::error_code ec;
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path aside;
    for (int attempt = 1; attempt <= 1000 && aside.empty(); ++attempt) {
        fs::path candidate =
            attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        bool taken = false;
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || fs::symlink_status(WithSuffix(candidate, suffix), ec).type() !=
                                 fs::file_type::not_found;
        if (!taken) aside = candidate;
    }
    if (aside.empty()) {
        *error = "no free name to move it to";
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        fs::path from = WithSuffix(file, suffix);
        if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) {
            *error = "cannot move " + from.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

bool SameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

using StoredValue = std::variant<int32_t, float, std::string>;

// The value of a row whose columns 1 and 2 are `type` and `value`, or nothing when the row does
// not hold a value this store could have written.
std::optional<StoredValue> DecodeValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if ((type == kStoredInt || type == kStoredFloat) && storage == SQLITE_INTEGER) {
        const int64_t number = sqlite3_column_int64(row, 2);
        if (type == kStoredInt && number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int32_t>(number);
        if (type == kStoredFloat && number >= 0 && number <= UINT32_MAX)
            return std::bit_cast<float>(static_cast<uint32_t>(number));
        return std::nullopt;
    }
    if (type == kStoredString && storage == SQLITE_TEXT) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
}

std::string KeyOf(sqlite3_stmt* row) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
}

// Every row that can still be read from a store file, which may be damaged.
struct ReadBack {
    std::vector<std::pair<std::string, StoredValue>> rows;
    bool ours = false;        // the header says it is a store of this version
    bool incomplete = false;  // some of it could not be read
};

// Reads a store without changing it. A damaged page stops a scan, so the table is read from
// both ends: one bad page then costs only the rows on it.
ReadBack ReadStoreFile(const fs::path& file) {
    ReadBack result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        result.incomplete = true;
        return result;
    }
    int code = SQLITE_OK;
    const auto applicationId = SingleInteger(db, "PRAGMA application_id", &code);
    const auto version = SingleInteger(db, "PRAGMA user_version", &code);
    // Rows of a foreign file or of another version cannot be read with this layout in mind.
    result.ours = applicationId == kApplicationId && version == kSchemaVersion;
    if (!result.ours) {
        sqlite3_close_v2(db);
        result.incomplete = true;
        return result;
    }
    std::optional<std::string> lastAscending;
    {
        Query rows(db, "SELECT key, type, value FROM settings ORDER BY key");
        while ((code = rows.Step()) == SQLITE_ROW) {
            std::string key = KeyOf(rows.get());
            if (auto value = DecodeValue(rows.get()))
                result.rows.emplace_back(key, std::move(*value));
            else
                result.incomplete = true;
            lastAscending = std::move(key);
        }
    }
    if (code != SQLITE_DONE) {
        result.incomplete = true;
        Query rows(db, "SELECT key, type, value FROM settings ORDER BY key DESC");
        while (rows.Step() == SQLITE_ROW) {
            std::string key = KeyOf(rows.get());
            // Keys compare bytewise both here and in SQLite's default collation.
            if (lastAscending && key <= *lastAscending) break;
            if (auto value = DecodeValue(rows.get()))
                result.rows.emplace_back(std::move(key), std::move(*value));
        }
    }
    sqlite3_close_v2(db);
    return result;
}

bool IsEmptyFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const auto size = fs::file_size(file, ec);
    return !ec && size == 0;
}

// Binds one key and its typed value to the upsert statement (key, type, value). The key and any
// text stay owned by the caller until the statement has run.
void BindUpsert(sqlite3_stmt* upsert, std::string_view key,
                const std::variant<int32_t, float, std::string>& value) {
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (auto* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, kStoredInt);
        sqlite3_bind_int64(upsert, 3, *number);
    } else if (auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert, 2, kStoredFloat);
        sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(*real));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, kStoredString);
        sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

}  // namespace

SettingsStore::~SettingsStore() {
    Close();
}

bool SettingsStore::Open(const fs::path& file) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    file_ = file;
    recovery_.reset();
    recoveryTaken_ = false;
    changedSinceCopy_ = false;
    lastCopy_ = std::chrono::steady_clock::now();

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    SettingsRecovery recovery;
    recovery.file = file;
    // SQLite takes an empty file for a new store; here it means the store was lost.
    recovery.emptyFile = IsEmptyFile(file);

    std::optional<OpenFailure> failure = OpenFile(file);
    if (!failure) {
        if (recovery.emptyFile) {
            Recover(recovery);
            Log::Warning("settings store " + file.string() + " was an empty file; started afresh" +
                         (recovery.fromCopy > 0 ? " with " + std::to_string(recovery.fromCopy) +
                                                      " values from the last good copy"
                                                : std::string(" with nothing to restore")));
        } else if (!cache_.empty()) {
            CopyIfDue(true);  // a healthy start leaves a checked copy behind
        }
        return true;
    }
    CloseDatabase();

    if (failure->damaged) {
        std::string moveError;
        if (auto aside = MoveAside(file, &moveError)) {
            recovery.movedTo = *aside;
            const std::string reason = failure->reason;
            failure = OpenFile(file);
            if (!failure) {
                Recover(recovery);
                std::string detail = "; started a fresh store with " +
                                     std::to_string(recovery.salvaged) +
                                     " values read back from it";
                if (recovery.copyUsed)
                    detail += " and " + std::to_string(recovery.fromCopy) +
                              " more from the last good copy";
                if (recovery.rowsLost) detail += "; the rest could not be read";
                Log::Warning("settings store " + file.string() + " is damaged (" + reason +
                             "); moved it to " + aside->string() + detail);
                return true;
            }
            CloseDatabase();
        } else {
            failure->reason += "; " + moveError;
        }
    }
    OpenInMemory("cannot use settings store " + file.string() + ": " + failure->reason);
    return false;
}

void SettingsStore::Recover(SettingsRecovery& recovery) {
    std::map<std::string, StoredValue> rows;
    const fs::path copy = LastGoodPath(file_);
    std::error_code ec;
    if (fs::exists(copy, ec)) {
        ReadBack fromCopy = ReadStoreFile(copy);
        recovery.copyUsed = fromCopy.ours;
        for (auto& [key, value] : fromCopy.rows) rows[key] = std::move(value);
    }
    const size_t copyRows = rows.size();
    size_t alsoInCopy = 0;
    if (!recovery.movedTo.empty()) {
        ReadBack damaged = ReadStoreFile(recovery.movedTo);
        recovery.rowsLost = damaged.incomplete;
        recovery.salvaged = static_cast<int>(damaged.rows.size());
        for (auto& [key, value] : damaged.rows) {
            auto [at, added] = rows.insert_or_assign(key, std::move(value));
            if (!added) ++alsoInCopy;
        }
    }
    recovery.fromCopy = static_cast<int>(copyRows - alsoInCopy);
    recovery_ = recovery;
    if (rows.empty()) return;

    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool written = true;
    for (auto& [key, value] : rows) {
        BindUpsert(upsert_, key, value);
        written = Step(upsert_, "restore", key) && written;
    }
    if (!written || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("cannot write the recovered settings into " + file_.string() +
                   "; they are kept in " + recovery.movedTo.string());
        recovery_->salvaged = 0;
        recovery_->fromCopy = 0;
        recovery_->rowsLost = true;
        return;
    }
    LoadCache();
    CopyIfDue(true);  // the mended store is the best copy there is now
}

std::filesystem::path SettingsStore::LastGoodPath(const fs::path& file) {
    return WithSuffix(file, ".last-good");
}

void SettingsStore::SetCopyInterval(std::chrono::steady_clock::duration interval) {
    std::lock_guard lock(mutex_);
    copyInterval_ = interval;
}

void SettingsStore::CopyIfDue(bool force) {
    if (mode_ != Mode::OnDisk || !db_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && (!changedSinceCopy_ || now - lastCopy_ < copyInterval_)) return;
    lastCopy_ = now;
    changedSinceCopy_ = false;

    // The copy is made under a temporary name and renamed over the old one, so a crash while
    // copying leaves the previous good copy in place.
    const fs::path target = LastGoodPath(file_);
    const fs::path temporary = WithSuffix(target, ".tmp");
    std::error_code ec;
    fs::remove(temporary, ec);
    sqlite3* copy = nullptr;
    int code = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    if (code == SQLITE_OK) {
        // The temporary file needs no journal of its own: a copy cut short is never renamed into
        // place. It is flushed once, whole, before the rename instead of at each of SQLite's
        // steps (four flushes and a folder flush at every start otherwise).
        sqlite3_exec(copy, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && code == SQLITE_DONE)
            code = sqlite3_errcode(copy);
    }
    const std::string message = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(code);
    sqlite3_close_v2(copy);
    if (code == SQLITE_DONE) ec = FlushFile(temporary);
    if (code == SQLITE_DONE && !ec) fs::rename(temporary, target, ec);
    if (code != SQLITE_DONE || ec) {
        fs::remove(temporary, ec);
        Log::Warning("cannot keep a good copy of the settings in " + target.string() + ": " +
                     (code != SQLITE_DONE ? message : ec.message()));
    }
}

std::optional<SettingsRecovery> SettingsStore::LastRecovery() const {
    std::lock_guard lock(mutex_);
    return recovery_;
}

std::optional<SettingsRecovery> SettingsStore::TakeRecovery() {
    std::lock_guard lock(mutex_);
    if (recoveryTaken_) return std::nullopt;
    recoveryTaken_ = true;
    return recovery_;
}

void SettingsStore::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void SettingsStore::CloseLocked() {
    CloseDatabase();
    cache_.clear();
    mode_ = Mode::Closed;
}

void SettingsStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &deleteOne_, &deleteEvery_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::OpenInMemory(std::string_view reason) {
    cache_.clear();
    mode_ = Mode::MemoryOnly;
    Log::Error(std::string(reason) + "; settings are kept in memory only and will be lost at exit");
}

std::optional<SettingsStore::OpenFailure> SettingsStore::OpenFile(const fs::path& file) {
    auto failed = [&](int code, std::string_view action) {
        std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return OpenFailure{IsDamage(code), std::string(action) + ": " + detail};
    };

    int code = sqlite3_open_v2(file.c_str(), &db_,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                               nullptr);
    if (code != SQLITE_OK) return failed(code, "opening");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Read-only checks first: a foreign file must leave this function unchanged.
    {
        Query check(db_, "PRAGMA quick_check");
        code = check.Step();
        if (code != SQLITE_ROW) return failed(code, "checking");
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok")
            return OpenFailure{true, "integrity check: " + std::string(verdict ? verdict : "?")};
    }
    auto applicationId = SingleInteger(db_, "PRAGMA application_id", &code);
    if (!applicationId) return failed(code, "reading the header");
    auto version = SingleInteger(db_, "PRAGMA user_version", &code);
    if (!version) return failed(code, "reading the header");
    auto objects = SingleInteger(db_, "SELECT count(*) FROM sqlite_schema", &code);
    if (!objects) return failed(code, "reading the schema");

    const bool fresh = *applicationId == 0 && *version == 0 && *objects == 0;
    if (!fresh && *applicationId != kApplicationId)
        return OpenFailure{true, "not a settings store"};
    if (!fresh && *version != kSchemaVersion)
        return OpenFailure{true, "unknown store version " + std::to_string(*version)};

    // WAL plus a full sync on every commit makes each returned write survive a crash.
    {
        Query journal(db_, "PRAGMA journal_mode = WAL");
        code = journal.Step();
        if (code != SQLITE_ROW) return failed(code, "choosing the journal");
        auto mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (!mode || std::string_view(mode) != "wal")
            Log::Warning("settings store " + file.string() +
                         " cannot use a write-ahead log here; writes stay durable but slower");
    }
    code = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failed(code, "choosing the sync mode");

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                                   "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                                   "; COMMIT;";
        code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            OpenFailure failure = failed(code, "creating the store");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        }
    }

    // A file that claims to be ours but lacks the table or its columns has the wrong schema.
    for (auto [statement, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&deleteOne_, kDeleteOne},
                                  std::pair{&deleteEvery_, kDeleteEvery}}) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK)
            return OpenFailure{true, std::string("wrong schema: ") + sqlite3_errmsg(db_)};
    }
    if (auto failure = LoadCache()) return failure;
    mode_ = Mode::OnDisk;
    return std::nullopt;
}

std::optional<SettingsStore::OpenFailure> SettingsStore::LoadCache() {
    cache_.clear();
    Query rows(db_, kSelectAll);
    int code;
    while ((code = rows.Step()) == SQLITE_ROW) {
        std::string key = KeyOf(rows.get());
        auto value = DecodeValue(rows.get());
        if (!value) return OpenFailure{true, "unreadable value for key \"" + key + "\""};
        cache_.emplace(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE)
        return OpenFailure{IsDamage(code), std::string("loading: ") + sqlite3_errmsg(db_)};
    return std::nullopt;
}

bool SettingsStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::OnDisk;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    std::lock_guard lock(mutex_);
    auto found = cache_.find(key);
    if (found == cache_.end()) return fallback;
    auto* value = std::get_if<int32_t>(&found->second);
    return value ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto found = cache_.find(key);
    if (found == cache_.end()) return fallback;
    auto* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto found = cache_.find(key);
    if (found == cache_.end()) return fallback;
    auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return cache_.find(key) != cache_.end();
}

bool SettingsStore::SetInt(std::string_view key, int32_t value) {
    return Store(key, value);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    return Store(key, value);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, std::string(value));
}

bool SettingsStore::Step(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    // Values are never logged: some (device ids) are not for log files.
    Log::Error("cannot " + std::string(action) + " setting \"" + std::string(key) + "\" in " +
               file_.string() + ": " + sqlite3_errmsg(db_));
    return false;
}

bool SettingsStore::Store(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Closed) {
        Log::Error("settings store is not open; setting \"" + std::string(key) +
                   "\" was not stored");
        return false;
    }
    auto found = cache_.find(key);
    if (found != cache_.end() && SameValue(found->second, value)) return true;

    if (mode_ == Mode::OnDisk) {
        BindUpsert(upsert_, key, value);
        // The cache follows the file only once the file has the value.
        if (!Step(upsert_, "store", key)) return false;
    }
    if (found != cache_.end())
        found->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
    changedSinceCopy_ = true;
    CopyIfDue(false);
    return true;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    return Remove(key);
}

bool SettingsStore::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Closed) return false;
    auto found = cache_.find(key);
    if (found == cache_.end()) return true;
    if (mode_ == Mode::OnDisk) {
        sqlite3_bind_text64(deleteOne_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (!Step(deleteOne_, "delete", key)) return false;
    }
    cache_.erase(found);
    changedSinceCopy_ = true;
    CopyIfDue(false);
    return true;
}

bool SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Closed) return false;
    if (mode_ == Mode::OnDisk && !Step(deleteEvery_, "delete", "*")) return false;
    cache_.clear();
    changedSinceCopy_ = true;
    CopyIfDue(false);
    return true;
}

namespace {

struct SharedStore {
    std::mutex mutex;
    SettingsStore store;
    std::optional<fs::path> file;
    bool stale = true;
    uint64_t dataFolderGeneration = 0;
};

SharedStore& SharedInstance() {
    static SharedStore shared;
    return shared;
}

}  // namespace

SettingsStore& SettingsStore::Shared() {
    SharedStore& shared = SharedInstance();
    std::lock_guard lock(shared.mutex);
    const uint64_t generation = Files::DataFolderGeneration();
    if (shared.stale || (!shared.file && generation != shared.dataFolderGeneration)) {
        shared.stale = false;
        shared.dataFolderGeneration = generation;
        if (shared.file) {
            shared.store.Open(*shared.file);
        } else if (std::string error; auto folder = Files::DataFolder(&error)) {
            shared.store.Open(*folder / "settings.db");
        } else {
            std::lock_guard storeLock(shared.store.mutex_);
            shared.store.CloseLocked();
            shared.store.OpenInMemory(error);
        }
    }
    return shared.store;
}

void SettingsStore::UseSharedFile(std::optional<fs::path> file) {
    SharedStore& shared = SharedInstance();
    std::lock_guard lock(shared.mutex);
    shared.file = std::move(file);
    shared.stale = true;
    // Let go of the old file now: a test may delete its folder before the next Shared() call.
    shared.store.Close();
}

}  // namespace crashlab
