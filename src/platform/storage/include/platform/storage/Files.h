#pragma once
// Where the game keeps its files, and the one way it saves them. Every user file (levels, replays,
// settings exports) goes through AtomicSave so that a crash or a full disk never leaves a
// half-written file where a good one used to be.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace crashlab::Files {

// The private writable data folder, created on first use. Without an override it is
// $XDG_DATA_HOME/crashlab, else $HOME/.local/share/crashlab. Returns nullopt (and logs) when no
// folder can be named or created.
std::optional<std::filesystem::path> DataFolder(std::string* error = nullptr);

// Overrides the data folder (the game's --data-dir). An empty path restores the default.
void SetDataFolder(const std::filesystem::path& folder);

// Grows by one on every SetDataFolder call, so holders of paths inside the data folder can tell
// that theirs went stale.
uint64_t DataFolderGeneration();

// The read-only content folder: $CRASHLAB_CONTENT_DIR, else the content/ folder of the source
// tree this program was built from. Never created.
std::filesystem::path ContentFolder();

// Overrides the content folder. An empty path restores the default.
void SetContentFolder(const std::filesystem::path& folder);

// Replaces `target` with `bytes` all at once: either the new content is in place and on disk, or
// the previous file is untouched. Creates the parent folder when missing. On failure logs an
// error and returns false with a message naming the path and the system's reason.
bool AtomicSave(const std::filesystem::path& target, std::string_view bytes,
                std::string* error = nullptr);
bool AtomicSave(const std::filesystem::path& target, std::span<const std::byte> bytes,
                std::string* error = nullptr);

// The whole content of a file, or nullopt with a message (a missing file is not logged: callers
// often expect it).
std::optional<std::string> ReadAll(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace crashlab::Files
