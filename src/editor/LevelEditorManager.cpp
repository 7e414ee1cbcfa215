/*
 * Maps level names to files in one folder and moves levels between those files and EditorMap
 * values. It keeps no state, so the operations look the folder up again when called. Saving,
 * finding and deleting pass the name through CorrectName and FileIn, which is how they agree on
 * one path. Both ways of loading, and the validity check, run through ReadLevelFile, which limits
 * the size before reading and leaves decoding and checking to LevelFile::Read.
 */
#include "editor/LevelEditorManager.h"

#include <system_error>

#include "editor/EditorModeData.h"
#include "editor/LevelFile.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/Unicode.h"

namespace crashlab {

namespace fs = std::filesystem;

// The callback returns true to go on and false to stop. "Lv_1!" becomes "Lv1". Cleaning a cleaned
// name changes nothing, so callers may pass either form. Names that differ only in dropped
// characters, such as "A-1" and "A1", lead to the same file.
std::string LevelEditorManager::CorrectName(std::string_view text) {
    std::string out;
    ForEachCodePoint(text, [&](const DecodedCodePoint& cp) {
        if (!cp.valid) return true;
        if (cp.codePoint != U' ' && !IsLetterOrDigit(cp.codePoint)) return true;
        // Tested before appending, so a character is kept whole or not at all: at 199 bytes a
        // two-byte letter would make 201, and the name ends there.
        if (out.size() + cp.length > kMaxNameBytes) return false;
        out.append(text.substr(cp.offset, cp.length));
        return true;
    });
    return out;
}

// Taken from the decoder's cap so that the size test before reading and the decoder agree on the
// limit.
uintmax_t LevelEditorManager::MaxFileBytes() {
    return LevelFile::DecoderLimits().maxStreamBytes;
}

// Only works out the path and creates nothing; EnsureFolder does that. `error` may be null.
std::optional<fs::path> LevelEditorManager::LevelFolder(std::string* error) {
    std::string why;
    auto data = Files::DataFolder(&why);
    if (!data) {
        if (error) *error = "no data folder to keep levels in" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
    }
    return *data / "CustomLevels";
}

namespace {
// A cleaned name of spaces alone (or none) names no level: its file would be ".lvl", hidden from
// listings, or a name of blanks.
bool Nameless(const std::string& clean) {
    // The search returns npos for an empty string as well as for one of spaces, so one test covers
    // both. Anything else left by CorrectName is a letter or digit.
    return clean.find_first_not_of(' ') == std::string::npos;
}

// The level folder, created if need be; nullopt with the reason otherwise.
std::optional<fs::path> EnsureFolder(std::string* error) {
    auto folder = LevelEditorManager::LevelFolder(error);
    if (!folder) return std::nullopt;
    std::error_code ec;
    // The return value is not used, because it is also false when the folder already exists; only
    // `ec` tells of a failure.
    fs::create_directories(*folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder->string() + ": " + ec.message();
        return std::nullopt;
    }
    return folder;
}

fs::path FileIn(const fs::path& folder, std::string_view name) {
    return folder / (std::string(name) + "." + std::string(LevelEditorManager::kExtension));
}
}  // namespace

// Does not create the folder. To reach a file written by SaveLevel, pass the name through
// CorrectName first.
std::optional<fs::path> LevelEditorManager::GetLocalLevelPath(std::string_view name,
                                                              std::string_view ext) {
    auto folder = LevelFolder();
    if (!folder) return std::nullopt;
    return *folder / (std::string(name) + "." + std::string(ext));
}

bool LevelEditorManager::CheckLevelExist(std::string_view name) {
    const std::string clean = CorrectName(name);
    // Creates the folder as a side effect, even if the name then turns out to be unusable.
    auto folder = EnsureFolder(nullptr);
    if (Nameless(clean) || !folder) return false;
    std::error_code ec;
    // With the error_code overload a failed lookup does not throw; it counts as "does not exist".
    return fs::is_regular_file(FileIn(*folder, clean), ec);
}

bool LevelEditorManager::SaveLevel(const EditorMap& level) {
    const std::string fileName = CorrectName(level.mapName);
    if (Nameless(fileName)) {
        Log::Error("SaveLevel: the name '" + level.mapName +
                   "' has no letter or digit to name its file by");
        return false;
    }
    std::string error;
    auto folder = EnsureFolder(&error);
    if (!folder) {
        Log::Error("SaveLevel: " + error);
        return false;
    }
    // The whole level is encoded in memory before the file is touched, so a level that cannot be
    // written leaves the stored one alone.
    auto bytes = LevelFile::Write(level);
    if (!bytes) {
        Log::Error("SaveLevel: level '" + fileName +
                   "' cannot be written: " + bytes.error().message);
        return false;
    }
    const auto& data = bytes.value();
    // The view is built with an explicit length because the data is binary and may contain zero
    // bytes.
    if (!Files::AtomicSave(
            FileIn(*folder, fileName),
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &error)) {
        Log::Error("SaveLevel: " + error);
        return false;
    }
    Log::Info("SAVE LEVEL " + fileName);
    return true;
}

void LevelEditorManager::DeleteLevel(std::string_view name) {
    const std::string clean = CorrectName(name);
    std::string error;
    auto folder = EnsureFolder(&error);
    if (!folder) {
        Log::Error("DeleteLevel: " + error);
        return;
    }
    if (Nameless(clean)) return;
    std::error_code ec;
    const fs::path path = FileIn(*folder, clean);
    // Deleting a level that is not there does nothing and logs nothing. The test also keeps a
    // directory of that name from being removed.
    if (!fs::is_regular_file(path, ec)) return;
    if (!fs::remove(path, ec) || ec) {
        Log::Error("DeleteLevel: cannot delete " + path.string() + ": " + ec.message());
        return;
    }
    Log::Info("DELETE LEVEL " + clean);
}

std::vector<EditorMap> LevelEditorManager::LoadLevels() {
    std::vector<EditorMap> levels;
    std::string error;
    auto folder = EnsureFolder(&error);
    if (!folder) {
        Log::Error("LoadLevels: " + error);
        return levels;
    }
    std::error_code ec;
    // The error_code forms keep a file system failure from throwing. A failed is_regular_file only
    // skips its entry, since the increment that follows sets `ec` anew. A failed increment ends
    // the loop with `ec` still set, which the test after the loop reports. Levels read up to then
    // are still returned.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The extension is compared exactly, so "a.LVL" is not listed.
        if (!it->is_regular_file(ec) || it->path().extension() != ".lvl") continue;
        if (auto level = LoadLevel(it->path(), &error))
            levels.push_back(std::move(*level));
        else
            Log::Error("LoadLevels: skipped " + it->path().filename().string() + ": " + error);
    }
    if (ec) Log::Error("LoadLevels: cannot list " + folder->string() + ": " + ec.message());
    return levels;
}

namespace {
// Reads and decodes one level file without logging.
std::optional<EditorMap> ReadLevelFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    // The size is asked for before reading, so an oversized file is refused without loading its
    // contents. A file of exactly the maximum size is still read.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot open " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > LevelEditorManager::MaxFileBytes()) {
        if (error)
            *error =
                path.string() + " is too large to be a level (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::string readError;
    auto bytes = Files::ReadAll(path, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return std::nullopt;
    }
    // The scale ranges and other limits come from the editor's data when it exists; otherwise the
    // built-in defaults apply, so the same file can be judged differently in the two cases.
    const EditorModeData* data = EditorModeData::Instance();
    auto map =
        LevelFile::Read(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                        data ? data->levelValueLimits : LevelFile::ValueLimits{});
    if (!map) {
        if (error) *error = path.filename().string() + ": " + map.error().Describe();
        return std::nullopt;
    }
    return std::move(map).value();
}
}  // namespace

std::optional<EditorMap> LevelEditorManager::LoadLevel(const fs::path& path, std::string* error) {
    // Only success is logged here. A failure goes back through `error`, so the caller decides
    // whether to log it, as LoadLevels does.
    auto map = ReadLevelFile(path, error);
    if (map) Log::Info("LOAD LEVEL " + path.stem().string());
    return map;
}

bool LevelEditorManager::CheckLevelPathIsValid(const fs::path& path) {
    EnsureFolder(nullptr);  // as every operation does; reading `path` does not need it
    // Valid means that the file reads, decodes and passes the value checks; the level itself is
    // then thrown away.
    return ReadLevelFile(path, nullptr).has_value();
}

}  // namespace crashlab
