#pragma once
// The player's editor levels: .lvl files in data folder + "/CustomLevels". Stateless operations:
// clean a level name into a file name, check, store, read and delete level files, and read a
// level file from any path (downloaded levels). Without a data folder there is no level folder:
// nothing is stored, listed or deleted, and the reason is logged (files are never put in the
// working directory instead).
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
    // A level file larger than the stream cap for levels (4 MiB) is not read.
    static uintmax_t MaxFileBytes();

    // Keeps letters and digits (in the Unicode sense) and the space, in order; drops the rest.
    static std::string CorrectName(std::string_view text);
    // data folder + "/CustomLevels"; nullopt (with the reason in `error`) without a data folder.
    static std::optional<std::filesystem::path> LevelFolder(std::string* error = nullptr);
    // Full path of a level file; the name is used as given (no cleaning). Nullopt without a data
    // folder.
    static std::optional<std::filesystem::path> GetLocalLevelPath(std::string_view name,
                                                                  std::string_view ext);
    // False also for a name that cleans to nothing or to spaces alone: no level is stored so.
    static bool CheckLevelExist(std::string_view name);
    // Stores the level under its cleaned name. The previous file stays intact until the new one
    // is complete. False (and an error in the log) on failure, and for a name that cleans to
    // nothing or to spaces alone (it would make a file named ".lvl", which no listing shows).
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
