#include "ui/PictureCacheFiles.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace crashlab::picture_cache {

std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::filesystem::path FileName(std::string_view stem, std::uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(stem) + "-" + hex + ".png";
}

bool Save(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
    return !ec;
}

void RemoveStale(const std::filesystem::path& folder, std::string_view stem,
                 const std::filesystem::path& keep) {
    std::error_code ec;
    const std::string prefix = std::string(stem) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(prefix) && entry.path() != keep &&
            (file.ends_with(".png") || file.ends_with(".png.part")))
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace crashlab::picture_cache
