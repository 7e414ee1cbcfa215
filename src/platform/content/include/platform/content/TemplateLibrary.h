#pragma once
// Object templates by name, loaded from <content folder>/templates/<name>.json on first use and
// kept. A template that cannot be loaded is logged once, with its file and the JSON path of each
// problem, and asked for again it stays missing without another message.
//
// Names are relative paths of plain file names ("doll", "props/Fan"): no "." or ".." parts, no
// leading "/", no backslashes or control characters, so a name taken from content can only ever
// reach a file inside the templates folder.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Template.h"

namespace crashlab {

class TemplateLibrary {
  public:
    // Without a folder the library follows Files::ContentFolder() (the game's content folder,
    // which the command line may move).
    explicit TemplateLibrary(const ComponentRegistry& registry = ComponentRegistry::Global());
    explicit TemplateLibrary(std::filesystem::path contentFolder,
                             const ComponentRegistry& registry = ComponentRegistry::Global());
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Changes the folder and forgets everything loaded (see Clear).
    void SetContentFolder(std::filesystem::path contentFolder);
    std::filesystem::path contentFolder() const;
    std::filesystem::path PathOf(std::string_view name) const;

    // The template, loaded on first use; null when it is missing or broken. The pointer stays
    // valid until Clear, SetContentFolder or the library's end.
    const Template* Get(std::string_view name);
    // Why `name` could not be loaded; empty when it loaded or was never asked for.
    std::string ErrorOf(std::string_view name) const;
    // Forgets every loaded template and error, so edited files are read again.
    void Clear();

    static bool IsValidName(std::string_view name);

  private:
    struct Entry {
        std::unique_ptr<Template> loaded;
        std::string error;
    };
    Entry Load(std::string_view name);

    const ComponentRegistry& registry_;
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace crashlab
