#include "editor/LevelEditorManager.h"

#include <system_error>

#include "editor/LevelFile.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/text/Unicode.h"

namespace crashlab {

namespace fs = std::filesystem;

std::string LevelEditorManager::CorrectName(std::string_view text) {
    std::string out;
    ForEachCodePoint(text, [&](const DecodedCodePoint& cp) {
        if (!cp.valid) return true;
        if (cp.codePoint != U' ' && !IsLetterOrDigit(cp.codePoint)) return true;
        if (out.size() + cp.length > kMaxNameBytes) return false;
        out.append(text.substr(cp.offset, cp.length));
        return true;
    });
    return out;
}

fs::path LevelEditorManager::LevelFolder() {
    auto data = Files::DataFolder();
    return (data ? *data : fs::path(".")) / "CustomLevels";
}

namespace {
bool EnsureFolder(std::string* error) {
    std::error_code ec;
    fs::create_directories(LevelEditorManager::LevelFolder(), ec);
    if (ec) {
        if (error)
            *error =
                "cannot create " + LevelEditorManager::LevelFolder().string() + ": " + ec.message();
        return false;
    }
    return true;
}
}  // namespace

fs::path LevelEditorManager::GetLocalLevelPath(std::string_view name, std::string_view ext) {
    return LevelFolder() / (std::string(name) + "." + std::string(ext));
}

bool LevelEditorManager::CheckLevelExist(std::string_view name) {
    EnsureFolder(nullptr);
    std::error_code ec;
    return fs::is_regular_file(GetLocalLevelPath(CorrectName(name), kExtension), ec);
}

bool LevelEditorManager::SaveLevel(const EditorMap& level) {
    const std::string fileName = CorrectName(level.mapName);
    std::string error;
    if (!EnsureFolder(&error)) {
        Log::Error("SaveLevel: " + error);
        return false;
    }
    auto bytes = LevelFile::Write(level);
    if (!bytes) {
        Log::Error("SaveLevel: level '" + fileName +
                   "' cannot be written: " + bytes.error().message);
        return false;
    }
    const auto& data = bytes.value();
    if (!Files::AtomicSave(
            GetLocalLevelPath(fileName, kExtension),
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &error)) {
        Log::Error("SaveLevel: " + error);
        return false;
    }
    Log::Info("SAVE LEVEL " + fileName);
    return true;
}

void LevelEditorManager::DeleteLevel(std::string_view name) {
    EnsureFolder(nullptr);
    const std::string clean = CorrectName(name);
    std::error_code ec;
    const fs::path path = GetLocalLevelPath(clean, kExtension);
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
    if (!EnsureFolder(&error)) {
        Log::Error("LoadLevels: " + error);
        return levels;
    }
    std::error_code ec;
    for (fs::directory_iterator it(LevelFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".lvl") continue;
        if (auto level = LoadLevel(it->path(), &error))
            levels.push_back(std::move(*level));
        else
            Log::Error("LoadLevels: skipped " + it->path().filename().string() + ": " + error);
    }
    if (ec) Log::Error("LoadLevels: cannot list " + LevelFolder().string() + ": " + ec.message());
    return levels;
}

namespace {
// Reads and decodes one level file without logging.
std::optional<EditorMap> ReadLevelFile(const fs::path& path, std::string* error) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot open " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > LevelEditorManager::kMaxFileBytes) {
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
    auto map =
        LevelFile::Read(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (!map) {
        if (error) *error = path.filename().string() + ": " + map.error().Describe();
        return std::nullopt;
    }
    return std::move(map).value();
}
}  // namespace

std::optional<EditorMap> LevelEditorManager::LoadLevel(const fs::path& path, std::string* error) {
    auto map = ReadLevelFile(path, error);
    if (map) Log::Info("LOAD LEVEL " + path.stem().string());
    return map;
}

bool LevelEditorManager::CheckLevelPathIsValid(const fs::path& path) {
    EnsureFolder(nullptr);
    return ReadLevelFile(path, nullptr).has_value();
}

}  // namespace crashlab
