#pragma once
// The files of the picture caches in the data folder (item pictures, level pictures): one PNG a
// picture, named "<stem>-<16 hex digits>.png" after a hash of what it was drawn from, so a change
// in that makes a new file and the old one is removed.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace crashlab::picture_cache {

// FNV-1a: the same on every build and machine, unlike std::hash, since the files outlive it.
inline constexpr std::uint64_t kHashStart = 14695981039346656037ull;
std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes);

std::filesystem::path FileName(std::string_view stem, std::uint64_t hash);

// Written under a temporary name and renamed into place, so no reader meets half a picture; not
// synced to the disk (the atomic saver's fsync costs the menu a frame or more a picture, on a
// loaded machine): a cache file lost in a crash is only made again.
bool Save(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Removes the other pictures kept for `stem` (made from older content), and any left half
// written. Stems hold no '-', so one stem's files never match another's.
void RemoveStale(const std::filesystem::path& folder, std::string_view stem,
                 const std::filesystem::path& keep);

}  // namespace crashlab::picture_cache
