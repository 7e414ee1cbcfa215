#pragma once
// Reading what a program wrote: a whole file as text, and how often a fragment appears in it.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace crashlab::testing {

// The file's bytes, or empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Occurrences of `fragment` in `text`, overlapping ones included.
inline size_t CountOf(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

}  // namespace crashlab::testing
