/*
 * Turns template names into parsed templates read from JSON files under the content folder, and
 * keeps each outcome by name. On a first request Get runs Load, which checks the name, reads the
 * file and parses it, then stores either the template or an error text. Later requests answer from
 * that store until Clear empties it. TemplateRef::Get reaches the same store through its library
 * pointer.
 */
#include "platform/content/TemplateLibrary.h"

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry) : registry_(registry) {}

TemplateLibrary::TemplateLibrary(std::filesystem::path contentFolder,
                                 const ComponentRegistry& registry)
    : registry_(registry), folder_(std::move(contentFolder)) {}

void TemplateLibrary::SetContentFolder(std::filesystem::path contentFolder) {
    folder_ = std::move(contentFolder);
    // Cached entries came from the former folder, so they are dropped; template pointers handed
    // out earlier die with them.
    Clear();
}

std::filesystem::path TemplateLibrary::contentFolder() const {
    return folder_ ? *folder_ : Files::ContentFolder();
}

std::filesystem::path TemplateLibrary::PathOf(std::string_view name) const {
    return contentFolder() / "templates" / (std::string(name) + ".json");
}

const Template* TemplateLibrary::Get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        // Failures are stored too, so a bad name is logged once and yields null until Clear; a
        // file repaired on disk goes unnoticed before that.
        it = entries_.emplace(std::string(name), Load(name)).first;
        if (!it->second.error.empty()) Log::Error(it->second.error);
    }
    return it->second.loaded.get();
}

// Does not load: empty means loaded without error or not requested yet.
std::string TemplateLibrary::ErrorOf(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::string() : it->second.error;
}

void TemplateLibrary::Clear() {
    entries_.clear();
}

TemplateLibrary::Entry TemplateLibrary::Load(std::string_view name) {
    Entry entry;
    if (!IsValidName(name)) {
        entry.error = "Template \"" + std::string(name) + "\": not a valid template name";
        return entry;
    }
    const std::filesystem::path file = PathOf(name);
    std::string readError;
    std::optional<std::string> text = Files::ReadAll(file, &readError);
    if (!text) {
        entry.error = "Template \"" + std::string(name) + "\": " + readError;
        return entry;
    }
    std::string parseError;
    auto parsed = Template::Parse(*text, file.string(), &parseError, {&registry_, this});
    if (!parsed) {
        entry.error = std::move(parseError);
        return entry;
    }
    entry.loaded = std::make_unique<Template>(std::move(*parsed));
    return entry;
}

bool TemplateLibrary::IsValidName(std::string_view name) {
    constexpr size_t kLongestName = 200;
    if (name.empty() || name.size() > kLongestName) return false;
    size_t start = 0;
    // Using <= lets a trailing slash count as an empty last part: for "a/" start reaches 2, equal
    // to the size, and the name is rejected.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // Without the cast, a signed char would make UTF-8 bytes above 0x7F negative, and they
            // would be rejected as control characters.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F || c == '\\') return false;
        }
        start = slash + 1;
    }
    return true;
}

// Lives here so that TemplateRef.h needs nothing but a name and a pointer.
const Template* TemplateRef::Get() const {
    if (name_.empty()) return nullptr;
    if (!library_) {
        Log::Error("Template \"" + name_ + "\": read without a template library, cannot be loaded");
        return nullptr;
    }
    return library_->Get(name_);
}

}  // namespace crashlab
