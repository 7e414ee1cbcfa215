#pragma once
// An object template: a tree of objects, each with its components and their field values, read
// from JSON content and checked completely when loaded. Instantiate (Instantiate.h) turns it into
// live objects. docs/content-format.md describes the JSON for content authors.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Math.h"

namespace crashlab {

struct TemplateComponent {
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;  // the "enabled" key of a behaviour, when given
    std::vector<std::shared_ptr<const FieldValue>> values;  // in file order
};

struct TemplateObject {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;  // local pose
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int parent = -1;            // index in Template::objects(); -1 for the root
    std::vector<int> children;  // in file order
    std::vector<TemplateComponent> components;
};

struct TemplateParseOptions {
    const ComponentRegistry* registry = nullptr;  // null: ComponentRegistry::Global()
    TemplateLibrary* library = nullptr;           // what template references resolve through
};

class Template {
  public:
    // Parses template JSON. `source` names the file in messages. On failure returns nullopt and,
    // when `error` is given, one line "<source>: <JSON path>: <problem>" per problem found.
    static std::optional<Template> Parse(std::string_view text, std::string_view source,
                                         std::string* error = nullptr,
                                         const TemplateParseOptions& options = {});
    // The same for JSON already parsed (or built in code).
    static std::optional<Template> FromJson(const ContentJson& json, std::string_view source,
                                            std::string* error = nullptr,
                                            const TemplateParseOptions& options = {});

    const std::string& source() const { return source_; }
    // Depth first: [0] is the root, and every parent comes before its children.
    const std::vector<TemplateObject>& objects() const { return objects_; }
    const TemplateObject& root() const { return objects_.front(); }

    // The object at a path of names below the root ("Body/Arm"; "." is the root), or -1.
    int Find(std::string_view path) const;

  private:
    friend class TemplateParser;
    Template() = default;
    std::string source_;
    std::vector<TemplateObject> objects_;
};

}  // namespace crashlab
