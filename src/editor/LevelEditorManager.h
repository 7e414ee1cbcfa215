#pragma once
// The player's editor levels: .lvl files in data folder + "/CustomLevels". Stateless operations:
// clean a level name into a file name, check, store, read and delete level files, and read a
// level file from any path (downloaded levels).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorMap.h"

namespace crashlab {

class LevelEditorManager {
  public:
    static constexpr std::string_view kExtension = "lvl";
    // Cleaned names are cut to this many bytes (whole characters only), so that the file name
    // with its extension stays well inside the file system's 255-byte limit.
    static constexpr size_t kMaxNameBytes = 200;
    // A level file larger than this is not read (a level with its picture is a few hundred KiB).
    static constexpr uintmax_t kMaxFileBytes = uintmax_t{32} << 20;

    // Keeps letters and digits (in the Unicode sense) and the space, in order; drops the rest.
    static std::string CorrectName(std::string_view text);
    static std::filesystem::path LevelFolder();
    // Full path of a level file; the name is used as given (no cleaning).
    static std::filesystem::path GetLocalLevelPath(std::string_view name, std::string_view ext);
    static bool CheckLevelExist(std::string_view name);
    // Stores the level under its cleaned name. The previous file stays intact until the new one
    // is complete. False (and an error in the log) on failure.
    static bool SaveLevel(const EditorMap& level);
    static void DeleteLevel(std::string_view name);
    // Every readable level in the folder, in the order the file system lists them. A file that
    // cannot be read is logged and skipped, so one damaged file never hides the others.
    static std::vector<EditorMap> LoadLevels();
    // The document at any path; nullopt with the reason in `error` when it cannot be read.
    static std::optional<EditorMap> LoadLevel(const std::filesystem::path& path,
                                              std::string* error = nullptr);
    static bool CheckLevelPathIsValid(const std::filesystem::path& path);
};

}  // namespace crashlab
