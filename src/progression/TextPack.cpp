#include "progression/TextPack.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {

std::optional<TextPack> TextPack::Parse(std::string_view json, std::string language,
                                        std::vector<std::string>* problems) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (problems) problems->push_back("expected a JSON object of text key -> string");
        return std::nullopt;
    }
    TextPack pack(std::move(language));
    for (auto& [key, value] : parsed.items()) {
        if (value.is_string())
            pack.texts_.emplace(key, value.get<std::string>());
        else if (problems)
            problems->push_back("\"" + key + "\" is not a string");
    }
    return pack;
}

TextPack TextPack::Load(const std::filesystem::path& folder, std::string language) {
    const std::filesystem::path file = folder / (language + ".json");
    std::string error;
    auto text = Files::ReadAll(file, &error);
    if (!text) {
        Log::Error("Text pack " + language + ": " + error);
        return TextPack(std::move(language));
    }
    std::vector<std::string> problems;
    auto pack = Parse(*text, language, &problems);
    for (const std::string& problem : problems) Log::Error(file.string() + ": " + problem);
    return pack ? std::move(*pack) : TextPack(std::move(language));
}

const std::string* TextPack::Find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::string TextPack::Get(std::string_view key) const {
    if (const std::string* own = Find(key)) return *own;
    const std::string* fallback = fallback_ ? fallback_->Find(key) : nullptr;
    if (reported_.emplace(key).second) {
        std::string where = "the " + language_ + " text pack";
        if (fallback_ && !fallback)
            where = "the " + language_ + " and " + fallback_->language() + " text packs";
        Log::Warning("Text \"" + std::string(key) + "\" is missing from " + where +
                     (fallback ? "; showing the " + fallback_->language() + " text" : ""));
    }
    return fallback ? *fallback : std::string(key);
}

}  // namespace crashlab
