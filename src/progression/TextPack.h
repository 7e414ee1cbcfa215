#pragma once
// One language's display texts: a flat JSON object of text key -> string, read from
// <content>/texts/<Language>.json. A key the pack lacks shows the fallback pack's text (English),
// and the gap is logged once per key so a missing translation is noticed without flooding the log.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace crashlab {

class TextPack {
  public:
    TextPack() = default;
    explicit TextPack(std::string language) : language_(std::move(language)) {}

    // Reads a JSON object of strings. nullopt when the text is not a JSON object; an entry whose
    // value is not a string is left out and named in `problems`.
    static std::optional<TextPack> Parse(std::string_view json, std::string language,
                                         std::vector<std::string>* problems = nullptr);
    // Reads <folder>/<language>.json. On any problem logs it; a pack that cannot be read at all
    // comes back empty, so every lookup falls back rather than failing.
    static TextPack Load(const std::filesystem::path& folder, std::string language);

    const std::string& language() const { return language_; }
    const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }
    // This pack's own text, or null.
    const std::string* Find(std::string_view key) const;

    // The text to show for `key`: this pack's, else the fallback pack's, else the key itself.
    // Each key that had to fall back is logged once (a warning).
    std::string Get(std::string_view key) const;

    // The pack to read missing keys from; it must outlive this one. Null for none.
    void SetFallback(const TextPack* fallback) { fallback_ = fallback; }

  private:
    std::string language_;
    std::map<std::string, std::string, std::less<>> texts_;
    const TextPack* fallback_ = nullptr;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace crashlab
