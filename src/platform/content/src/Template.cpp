/*
 * Parses template JSON into a flat list of objects that refer to their parents and children by
 * index. Template::Parse handles the text and its syntax errors, then FromJson runs a
 * TemplateParser over the resulting document. The parser records the tree and component types
 * first and reads values second, so references can be checked against the finished tree. Problems
 * accumulate in the ContentReader base, and a single one is enough for Run to return no template.
 * FindPath serves both those references and Template::Find.
 */
#include "platform/content/Template.h"

#include <algorithm>

namespace crashlab {
namespace {

// The object at `path` below objects[0], or -1 with the reason in `problem`.
int FindPath(const std::vector<TemplateObject>& objects, std::string_view path,
             std::string* problem) {
    // Returns -1 so that a failing branch is a single return. Callers that do not need the reason
    // pass a null problem.
    auto fail = [&](std::string text) {
        if (problem) *problem = std::move(text);
        return -1;
    };
    const std::string quoted = '"' + std::string(path) + '"';
    if (objects.empty()) return fail("no object at " + quoted);
    if (path == ".") return 0;
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        return fail(quoted + " is not an object path (names joined by \"/\")");
    // Walks down one name at a time: "Body/Gun" looks for "Body" among the root's children, then
    // "Gun" among the children of that object. The root's own name is not part of the path.
    int current = 0;
    std::string_view rest = path;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // Keeps counting after the first match, because a path that fits two siblings is refused
        // rather than settled by file order.
        int found = -1, count = 0;
        for (int child : objects[static_cast<size_t>(current)].children)
            if (objects[static_cast<size_t>(child)].name == name) {
                if (found < 0) found = child;
                ++count;
            }
        if (count == 0) return fail("no object at " + quoted);
        if (count > 1)
            return fail(quoted + " is ambiguous: " + std::to_string(count) + " objects named \"" +
                        std::string(name) + "\" share a parent");
        current = found;
        // No slash left means that the name just matched was the last one.
        if (slash == std::string_view::npos) return current;
        rest = rest.substr(slash + 1);
    }
}

// nlohmann's message is "[json.exception.parse_error.101] parse error at line 1, column 2: what";
// keep the "what", the position is given in our own form.
std::string ParseErrorDetail(const std::string& what) {
    // The search text has a space, so it skips "parse_error" in the bracketed prefix. If the
    // wording does not match, the whole message is returned.
    const size_t start = what.find("parse error");
    const size_t colon = start == std::string::npos ? start : what.find(": ", start);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string MalformedJson(std::string_view source, std::string_view text,
                          const ContentJson::parse_error& e) {
    // e.byte counts the characters read, the offending one included.
    const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t column = lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
    return std::string(source) + ": malformed JSON at line " + std::to_string(line) + ", column " +
           std::to_string(column) + " (byte " + std::to_string(e.byte) +
           "): " + ParseErrorDetail(e.what());
}

}  // namespace

// Reads a template in two passes: first the tree of objects with their names and component
// types, then everything else. References may then name any object of the file, including ones
// further down, and are checked as they are read.
class TemplateParser final : public ContentReader {
  public:
    TemplateParser(std::string source, const ComponentRegistry& registry, TemplateLibrary* library)
        : ContentReader(std::move(source), registry, library) {
        // The parameter has been moved from by now; this-> reaches the base class accessor that it
        // hides.
        result_.source_ = this->source();
    }

    // Meant for one call per parser, as success moves the result out. The document is borrowed and
    // must stay alive until this returns.
    std::optional<Template> Run(const ContentJson& json, std::string* error) {
        ReadTree(json);
        // The list has its final length here, since the second pass adds no objects.
        for (size_t i = 0; i < result_.objects_.size(); ++i) ReadObject(i);
        if (errorCount() == 0 && !result_.objects_.empty()) return std::move(result_);
        if (error) {
            error->clear();
            for (const std::string& line : errors()) *error += (error->empty() ? "" : "\n") + line;
            // With 23 problems the first 20 are printed, followed by "and 3 more problems".
            if (errorCount() > errors().size())
                *error += "\n" + source() + ": and " +
                          std::to_string(errorCount() - errors().size()) + " more problems";
        }
        return std::nullopt;
    }

    std::optional<ContentTarget> FindTarget(std::string_view path, std::string_view component,
                                            TypeCatcher wanted,
                                            const std::type_info& wantedType) override {
        std::string problem;
        // Needs the complete tree, so it is of use from pass two onwards. Pass one reads no
        // references.
        const int index = FindPath(result_.objects_, path, &problem);
        if (index < 0) {
            Fail(problem);
            return std::nullopt;
        }
        if (!wanted) return ContentTarget{index, ContentTarget::kObject};

        const TemplateObject& object = result_.objects_[static_cast<size_t>(index)];
        const std::string wantedName = TypeName(wantedType);
        const std::string quoted = '"' + std::string(path) + '"';
        // The transform is not in an object's component list, so it is matched here. With no
        // component named, a field that accepts a Transform gets the transform even if another
        // component would fit.
        if (component == "Transform" || (component.empty() && wanted(&ThrowTypeOf<Transform>))) {
            if (!wanted(&ThrowTypeOf<Transform>)) {
                Fail("Transform is not a kind of " + wantedName);
                return std::nullopt;
            }
            return ContentTarget{index, ContentTarget::kTransform};
        }
        const ComponentType* named = nullptr;
        if (!component.empty()) {
            named = registry().Find(component);
            if (!named) {
                Fail("unknown component type \"" + std::string(component) + "\"");
                return std::nullopt;
            }
            // Checked before searching the object, so a component of the wrong kind gets its own
            // message instead of "has no ...".
            if (!named->Is(wanted)) {
                Fail(named->name() + " is not a kind of " + wantedName);
                return std::nullopt;
            }
        }
        // A named component must be exactly that type, while an unnamed one is the first whose
        // type fits the field. Entries whose type was unknown are kept with a null type and
        // skipped here.
        for (size_t i = 0; i < object.components.size(); ++i) {
            const ComponentType* type = object.components[i].type;
            if (type && (named ? type == named : type->Is(wanted)))
                return ContentTarget{index, static_cast<int>(i)};
        }
        Fail(quoted + " has no " + (named ? named->name() : wantedName));
        return std::nullopt;
    }

    std::vector<const ComponentType*> ComponentTypesOf(int object) const override {
        std::vector<const ComponentType*> types;
        // An index outside the list gives an empty result. In a valid range the result can contain
        // null for a component whose type was not recognised.
        if (object < 0 || static_cast<size_t>(object) >= result_.objects_.size()) return types;
        for (const TemplateComponent& c : result_.objects_[static_cast<size_t>(object)].components)
            types.push_back(c.type);
        return types;
    }

  private:
    // What pass one remembers for pass two: where the object's JSON is and which path to show in
    // errors. The pointers lead into the caller's document.
    struct ObjectJson {
        const ContentJson* json = nullptr;
        std::string path;
        std::vector<const ContentJson*> components;  // parallel to TemplateObject::components
    };

    // Pass one, depth first without recursion, so no nesting depth can exhaust the stack.
    void ReadTree(const ContentJson& rootJson) {
        struct Pending {
            const ContentJson* json;
            std::string path;
            int parent;
        };
        // Objects are numbered as they come off this stack. A root with children A and B, where A
        // has a child A1, gives root 0, A 1, A1 2 and B 3, so a parent's index is lower than its
        // children's.
        std::vector<Pending> stack{{&rootJson, "$", -1}};
        while (!stack.empty()) {
            // Moved out and popped before the children are pushed, since a push can reallocate the
            // stack.
            Pending item = std::move(stack.back());
            stack.pop_back();
            // The whole path is set anew because consecutive items can come from different
            // branches.
            SetPath(item.path);
            const ContentJson& json = *item.json;
            if (!json.is_object()) {
                Expected("an object", json);
                continue;
            }
            const int index = static_cast<int>(result_.objects_.size());
            result_.objects_.emplace_back();
            // Added together with the object, which keeps the two lists parallel.
            json_.push_back({&json, item.path, {}});
            // This reference holds for the current round only; the next emplace_back may move the
            // objects. That is why links between objects are indices.
            TemplateObject& object = result_.objects_.back();
            object.parent = item.parent;
            if (item.parent >= 0)
                result_.objects_[static_cast<size_t>(item.parent)].children.push_back(index);

            ReadName(json, object);
            ReadComponentTypes(json, object, json_.back());

            auto children = json.find("children");
            if (children == json.end()) continue;
            At at(*this, "children");
            if (!children->is_array()) {
                Expected("an array of objects", *children);
                continue;
            }
            // Pushed last-first so they come off the stack in file order.
            for (size_t i = children->size(); i-- > 0;)
                stack.push_back({&(*children)[i], path() + "[" + std::to_string(i) + "]", index});
        }
    }

    void ReadName(const ContentJson& json, TemplateObject& object) {
        // After an error the object keeps its default name and parsing goes on, so the rest of the
        // file is still checked.
        auto name = json.find("name");
        if (name == json.end()) {
            Fail("missing \"name\"");
            return;
        }
        At at(*this, "name");
        if (!name->is_string()) {
            Expected("a string", *name);
            return;
        }
        const std::string& text = name->get_ref<const std::string&>();
        // FindPath splits at "/", so an object with such a name could not be reached.
        if (text.find('/') != std::string::npos) {
            Fail("a name cannot contain \"/\", which separates the names of a path");
            return;
        }
        object.name = text;
    }

    void ReadComponentTypes(const ContentJson& json, TemplateObject& object, ObjectJson& source) {
        auto components = json.find("components");
        if (components == json.end()) return;
        At at(*this, "components");
        if (!components->is_array()) {
            Expected("an array of components", *components);
            return;
        }
        for (size_t i = 0; i < components->size(); ++i) {
            At item(*this, i);
            const ContentJson& entry = (*components)[i];
            if (!entry.is_object()) {
                Expected("an object", entry);
                // Skips both lists, so that object.components and source.components still match by
                // index.
                continue;
            }
            TemplateComponent component;
            // A missing type is reported at the component itself. The typeAt guard lives on
            // through the branch after it, so an unknown type is reported at ".type".
            auto type = entry.find("type");
            if (type == entry.end()) {
                Fail("missing \"type\"");
            } else if (At typeAt(*this, "type"); !type->is_string()) {
                Expected("a component type name", *type);
            } else if (!(component.type = registry().Find(type->get_ref<const std::string&>()))) {
                Fail("unknown component type \"" + type->get<std::string>() + "\"");
            }
            // Added even without a type, in step with the JSON pointer below; ReadFields passes
            // over such an entry.
            object.components.push_back(std::move(component));
            source.components.push_back(&entry);
        }
    }

    // Pass two: every key of the object, and every field of its components.
    void ReadObject(size_t index) {
        const ObjectJson& source = json_[index];
        TemplateObject& object = result_.objects_[index];
        // Restores the path saved in pass one, as the base reader holds one path at a time.
        SetPath(source.path);
        for (const auto& item : source.json->items()) {
            const std::string& key = item.key();
            const ContentJson& value = item.value();
            if (key == "name" || key == "children") continue;  // read in pass one
            At at(*this, key);
            if (key == "components") {
                for (size_t i = 0; i < object.components.size(); ++i) {
                    At entry(*this, i);
                    ReadFields(object.components[i], *source.components[i]);
                }
            } else if (key == "tag") {
                // The result can be ignored here and in the similar branches: a failure is already
                // counted, and Run then discards the template.
                ContentValue<std::string>::Read(value, object.tag, *this);
            } else if (key == "layer") {
                // Read into a local first, so that a number outside 0 to 31 does not reach the
                // object.
                int32_t layer = 0;
                if (!ContentValue<int32_t>::Read(value, layer, *this)) continue;
                if (layer < 0 || layer > 31)
                    Expected("an integer from 0 to 31", value);
                else
                    object.layer = layer;
            } else if (key == "active") {
                ContentValue<bool>::Read(value, object.active, *this);
            } else if (key == "position") {
                ContentValue<Vector3>::Read(value, object.position, *this);
            } else if (key == "rotation") {
                ContentValue<Quaternion>::Read(value, object.rotation, *this);
            } else if (key == "scale") {
                ContentValue<Vector3>::Read(value, object.scale, *this);
            } else {
                Fail(
                    "unknown key (an object has name, tag, layer, active, position, rotation, "
                    "scale, components and children)");
            }
        }
    }

    void ReadFields(TemplateComponent& component, const ContentJson& json) {
        const ComponentType* type = component.type;
        if (!type) return;  // already reported
        for (const auto& item : json.items()) {
            const std::string& key = item.key();
            if (key == "type") continue;
            At at(*this, key);
            if (key == "enabled") {
                // Build applies the flag through Behaviour, so on other components it would have
                // no effect; it is refused here instead.
                if (!type->isBehaviour()) {
                    Fail(type->name() + " is not a behaviour and cannot be disabled");
                    continue;
                }
                // component.enabled is set only when the key was read, which lets Build tell "not
                // given" from true.
                bool enabled = true;
                if (ContentValue<bool>::Read(item.value(), enabled, *this))
                    component.enabled = enabled;
                continue;
            }
            const ComponentField* field = type->FindField(key);
            if (!field) {
                Fail(type->name() + " has no field \"" + key + "\"");
                continue;
            }
            // A null result is dropped. The values are stored in the order they are read, which is
            // the order Build applies them in.
            if (auto value = field->Read(item.value(), *this))
                component.values.push_back(std::move(value));
        }
    }

    Template result_;
    std::vector<ObjectJson> json_;  // parallel to result_.objects_
};

std::optional<Template> Template::Parse(std::string_view text, std::string_view source,
                                        std::string* error, const TemplateParseOptions& options) {
    ContentJson json;
    try {
        json = ContentJson::parse(text);
    } catch (const ContentJson::parse_error& e) {
        if (error) *error = MalformedJson(source, text, e);
        return std::nullopt;
    } catch (const ContentJson::exception& e) {
        // Covers library errors that carry no byte position, for instance a number such as 1e999
        // that does not fit a double.
        if (error) *error = std::string(source) + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
    return FromJson(json, source, error, options);
}

std::optional<Template> Template::FromJson(const ContentJson& json, std::string_view source,
                                           std::string* error,
                                           const TemplateParseOptions& options) {
    // The parsed objects keep pointers to this registry's component types, so the registry has to
    // outlive the template.
    const ComponentRegistry& registry =
        options.registry ? *options.registry : ComponentRegistry::Global();
    TemplateParser parser{std::string(source), registry, options.library};
    try {
        return parser.Run(json, error);
    } catch (const ContentJson::exception& e) {
        // Every access above is type-checked first; this only keeps a slip from crossing the API.
        if (error) *error = std::string(source) + ": cannot read the template: " + e.what();
        return std::nullopt;
    }
}

int Template::Find(std::string_view path) const {
    // Returns -1 for a missing and for an ambiguous path alike; the null argument drops the
    // reason.
    return FindPath(objects_, path, nullptr);
}

}  // namespace crashlab
