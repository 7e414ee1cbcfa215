/*
 * Resolves the data and content folders, and reads and writes whole files through POSIX calls. The
 * folder overrides and the last folder made ready sit in one mutex-guarded state, while a separate
 * atomic counter tells other code that the data folder was set again. Saving and reading take
 * explicit paths and touch none of that state, so they run without the lock. A save goes through a
 * temp file that is written, flushed, closed and renamed over the target, after which the folder
 * is flushed; that order is what keeps the old file whole until the new one is complete.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace crashlab::Files {
namespace {

namespace fs = std::filesystem;

struct FolderState {
    std::mutex mutex;
    fs::path dataOverride;
    fs::path contentOverride;
    // The last data folder known to exist, so that repeated calls cost no system call.
    fs::path dataEnsured;
};

// Built on the first call, so code that runs during static initialisation can use it too.
FolderState& State() {
    static FolderState state;
    return state;
}

std::atomic<uint64_t> dataGeneration{0};

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// XDG base directory variables only count when set to an absolute path; anything else is ignored.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Takes the first variable that passes the check: with XDG_DATA_HOME=data (relative) and
// HOME=/home/u the result is /home/u/.local/share/crashlab.
std::optional<fs::path> DefaultDataFolder() {
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "crashlab";
    if (auto home = AbsoluteFromEnv("HOME")) return *home / ".local" / "share" / "crashlab";
    return std::nullopt;
}

// write may accept fewer bytes than asked: if it takes 4 of 10, the loop goes on from byte 4 with
// 6 left. On false, errno still holds the reason for the caller. A size of 0 succeeds at once, so
// an empty file can be saved.
bool WriteAllBytes(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int FsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

bool SyncDirectory(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = FsyncRetrying(fd);
    // close may overwrite errno, and AtomicSave reads it after this returns to report why the
    // flush failed.
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return rc == 0;
}

}  // namespace

std::optional<fs::path> DataFolder(std::string* error) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An override that was never set is an empty path, not nullopt; the next line swaps it for the
    // default, and only that can yield nullopt.
    std::optional<fs::path> folder = state.dataOverride;
    if (folder->empty()) folder = DefaultDataFolder();
    if (!folder) {
        std::string message =
            "cannot find a data folder: neither XDG_DATA_HOME nor HOME names an absolute path";
        Log::Error(message);
        SetError(error, std::move(message));
        return std::nullopt;
    }
    // Comparing paths means a changed override or environment variable is noticed without a reset.
    // A folder deleted after it was recorded is not created again here.
    if (*folder == state.dataEnsured) return folder;

    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec || !fs::is_directory(*folder, ec)) {
        std::string message = "cannot create the data folder " + folder->string() + ": " +
                              (ec ? ec.message() : "a file of that name is in the way");
        Log::Error(message);
        SetError(error, std::move(message));
        return std::nullopt;
    }
    // Recorded only on success, so a failed attempt is tried again on the next call.
    state.dataEnsured = *folder;
    return folder;
}

void SetDataFolder(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.dataOverride = folder;
    // Raised after the override is stored and under the lock, so whoever sees the new number and
    // then calls DataFolder gets the new folder.
    dataGeneration.fetch_add(1);
}

uint64_t DataFolderGeneration() {
    return dataGeneration.load();
}

fs::path ContentFolder() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.contentOverride.empty()) return state.contentOverride;
    if (const char* env = std::getenv("CRASHLAB_CONTENT_DIR"); env && *env) return fs::path(env);
    // Here the name is a macro set at build time; the environment variable of the same name was
    // looked up above.
    return fs::path(CRASHLAB_CONTENT_DIR);
}

void SetContentFolder(const fs::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.contentOverride = folder;
}

bool AtomicSave(const fs::path& target, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string_view step, int code) {
        std::string message =
            "cannot save " + target.string() + ": " + std::string(step) + ": " + ErrnoText(code);
        Log::Error(message);
        SetError(error, std::move(message));
        return false;
    };

    // A path such as "levels/" ends in a separator and has no file name to replace.
    if (target.filename().empty()) return fail("no file name", EINVAL);
    fs::path folder = target.parent_path();
    // A bare "a.json" has an empty parent, which can be neither created nor opened for the final
    // flush.
    if (folder.empty()) folder = ".";

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("creating the folder", ec.value());

    // The temp file sits beside the target so that the rename stays within one file system.
    std::string tempName = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp overwrites the X's in place, so it needs a writable, zero-terminated buffer. For
    // levels/a.json the pattern is levels/.a.json.tmp-XXXXXX; each save gets a file of its own,
    // even for the same target.
    std::vector<char> tempTemplate(tempName.begin(), tempName.end());
    tempTemplate.push_back('\0');
    int fd = ::mkostemp(tempTemplate.data(), O_CLOEXEC);
    if (fd < 0) return fail("creating a temp file", errno);
    const fs::path tempPath(tempTemplate.data());

    // Callers pass errno by value, so the close and unlink in here cannot change the reported
    // reason.
    auto failAndRemove = [&](std::string_view step, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        return fail(step, code);
    };

    // mkostemp creates files readable by the owner only; user files are ordinary documents.
    if (::fchmod(fd, 0644) != 0) return failAndRemove("setting permissions", errno);
    if (!WriteAllBytes(fd, bytes.data(), bytes.size())) return failAndRemove("writing", errno);
    // Must come before the rename; otherwise a crash could leave the new name pointing at data
    // that never reached the disk.
    if (FsyncRetrying(fd) != 0) return failAndRemove("flushing to disk", errno);
    int closeResult = ::close(fd);
    // Cleared even when close failed, so that failAndRemove does not close the same number twice;
    // by then it could belong to a file opened by another thread.
    fd = -1;
    if (closeResult != 0) return failAndRemove("closing", errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) return failAndRemove("replacing", errno);

    // The rename itself is only durable once the folder's entry is on disk. The new content is in
    // place by now, so a failure here cannot bring the old file back; it is still reported.
    if (!SyncDirectory(folder)) return fail("flushing the folder to disk", errno);
    return true;
}

bool AtomicSave(const fs::path& target, std::span<const std::byte> bytes, std::string* error) {
    return AtomicSave(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> ReadAll(const fs::path& file, std::string* error) {
    auto fail = [&](int code) -> std::optional<std::string> {
        SetError(error, "cannot read " + file.string() + ": " + ErrnoText(code));
        return std::nullopt;
    };

    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);

    std::string content;
    struct stat info {};
    // The size is only a hint for reserving memory. The loop below reads until end of file, so a
    // file that grows meanwhile or reports size 0 is still read whole.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        content.reserve(static_cast<size_t>(info.st_size));

    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return fail(code);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

}  // namespace crashlab::Files
