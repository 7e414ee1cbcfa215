#pragma once
// How one content field value travels: read from template JSON (checked, with the JSON path in
// every message), applied to a new component, written back to JSON, and copied from a live
// component to its clone. ContentValue<T> is specialised for every type the content format knows;
// game code may add specialisations for its own small value types in the same shape.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

// Keys keep their file order, so errors come in reading order and written JSON reads naturally.
using ContentJson = nlohmann::ordered_json;

class ComponentRegistry;
class ComponentType;
class TemplateLibrary;

// "Is an X a T?" for two types known in different places and with no X at hand: X's side throws
// an X*, T's side catches a T*. The language's handler matching does the base-class search,
// interfaces included. Only used while loading, so the cost of a throw does not matter.
using TypeThrower = void (*)();
using TypeCatcher = bool (*)(TypeThrower);
template <class X>
[[noreturn]] void ThrowTypeOf() {
    throw static_cast<X*>(nullptr);
}
template <class T>
bool CatchesType(TypeThrower thrower) {
    try {
        thrower();
    } catch (T*) {
        return true;
    } catch (...) {
    }
    return false;
}

// A reference inside a template, checked and resolved when the template is loaded.
struct ContentTarget {
    static constexpr int kObject = -1;     // the object itself
    static constexpr int kTransform = -2;  // the object's Transform
    int object = -1;                       // index in Template::objects(); -1 for none
    int component = kObject;               // index in that object's components, or one of above
    bool operator==(const ContentTarget&) const = default;
};

// Reading side: the current JSON path, the collected errors, and what references can name.
class ContentReader {
  public:
    ContentReader(std::string source, const ComponentRegistry& registry,
                  TemplateLibrary* library = nullptr);
    virtual ~ContentReader() = default;
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    // Records "<source>: <path>: <message>" and returns false, for `return reader.Fail(...)`.
    bool Fail(std::string_view message);
    // Fail("expected <what>, got <a short description of got>").
    bool Expected(std::string_view what, const ContentJson& got);
    // `"text"`, `2.5`, `null`, `an array of 2 items`, `an object` ...
    static std::string Describe(const ContentJson& value);

    // Steps into a key or an array item for as long as it lives.
    class At {
      public:
        At(ContentReader& reader, std::string_view key);
        At(ContentReader& reader, size_t index);
        ~At();
        At(const At&) = delete;
        At& operator=(const At&) = delete;

      private:
        ContentReader& reader_;
        size_t mark_;
    };

    const std::string& source() const { return source_; }
    const std::string& path() const { return path_; }
    const std::vector<std::string>& errors() const { return errors_; }
    size_t errorCount() const { return errorCount_; }
    const ComponentRegistry& registry() const { return registry_; }
    TemplateLibrary* library() const { return library_; }

    // The target of a reference: the object at `path` and, unless `wanted` is null (a reference
    // to the object itself), its component. `component` names a registered type, or is empty
    // for the first component that is a `wantedType`. Reports and returns nullopt on failure.
    virtual std::optional<ContentTarget> FindTarget(std::string_view path,
                                                    std::string_view component, TypeCatcher wanted,
                                                    const std::type_info& wantedType);
    // The types of the components of the object FindTarget gave as `object`, in file order (null
    // for one whose type did not read). Empty for readers that know no objects.
    virtual std::vector<const ComponentType*> ComponentTypesOf(int /*object*/) const { return {}; }

    // The name content uses for a C++ type: its registered name, else a readable C++ name.
    std::string TypeName(const std::type_info& type) const;

  protected:
    void SetPath(std::string path) { path_ = std::move(path); }

  private:
    std::string source_;
    const ComponentRegistry& registry_;
    TemplateLibrary* library_;
    std::string path_ = "$";
    std::vector<std::string> errors_;
    size_t errorCount_ = 0;
};

// Applying side: what a template reference means in the new instance.
class ContentBinder {
  public:
    virtual ~ContentBinder() = default;
    virtual Object* Resolve(const ContentTarget& target) const = 0;
};

// Cloning side: the clone's counterpart of an object or component of the original hierarchy
// (null when it was not cloned), or the object itself when it lies outside that hierarchy.
class CloneMap {
  public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Writing side: turns references into JSON relative to the hierarchy being written.
class ContentWriter {
  public:
    ContentWriter(const ComponentRegistry& registry, const GameObject* root);
    // {"ref": path} or {"ref": path, "component": type}; null for none, for objects outside the
    // hierarchy and for unregistered components, which a template cannot name.
    ContentJson Reference(const Object* target) const;
    const ComponentRegistry& registry() const { return registry_; }

  private:
    const ComponentRegistry& registry_;
    const GameObject* root_;
};

// Floats go into JSON through their shortest decimal form, so 0.3f is written as 0.3.
double FloatForJson(float value);

// ---- value types ------------------------------------------------------------------------------
// Each specialisation provides:
//   using Parsed = ...;  what a loaded template keeps (the value itself, except for references)
//   static bool Read(const ContentJson&, Parsed&, ContentReader&);   false after reader.Fail
//   static void Apply(const Parsed&, T&, const ContentBinder&);
//   static ContentJson Write(const T&, const ContentWriter&);
//   static void Copy(const T& from, T& to, const CloneMap&);

template <class T>
struct ContentValue;

// Values that need no resolving: applied and copied as they are.
template <class T>
struct PlainContentValue {
    using Parsed = T;
    static void Apply(const T& parsed, T& out, const ContentBinder&) { out = parsed; }
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct ContentValue<bool> : PlainContentValue<bool> {
    static bool Read(const ContentJson& json, bool& out, ContentReader& reader);
    static ContentJson Write(bool value, const ContentWriter&) { return value; }
};
template <>
struct ContentValue<int32_t> : PlainContentValue<int32_t> {
    static bool Read(const ContentJson& json, int32_t& out, ContentReader& reader);
    static ContentJson Write(int32_t value, const ContentWriter&) { return value; }
};
template <>
struct ContentValue<int64_t> : PlainContentValue<int64_t> {
    static bool Read(const ContentJson& json, int64_t& out, ContentReader& reader);
    static ContentJson Write(int64_t value, const ContentWriter&) { return value; }
};
template <>
struct ContentValue<float> : PlainContentValue<float> {
    static bool Read(const ContentJson& json, float& out, ContentReader& reader);
    static ContentJson Write(float value, const ContentWriter&) { return FloatForJson(value); }
};
template <>
struct ContentValue<double> : PlainContentValue<double> {
    static bool Read(const ContentJson& json, double& out, ContentReader& reader);
    static ContentJson Write(double value, const ContentWriter&) { return value; }
};
template <>
struct ContentValue<std::string> : PlainContentValue<std::string> {
    static bool Read(const ContentJson& json, std::string& out, ContentReader& reader);
    static ContentJson Write(const std::string& value, const ContentWriter&) { return value; }
};
template <>
struct ContentValue<Vector2> : PlainContentValue<Vector2> {
    static bool Read(const ContentJson& json, Vector2& out, ContentReader& reader);
    static ContentJson Write(Vector2 value, const ContentWriter&);
};
template <>
struct ContentValue<Vector3> : PlainContentValue<Vector3> {
    static bool Read(const ContentJson& json, Vector3& out, ContentReader& reader);
    static ContentJson Write(Vector3 value, const ContentWriter&);
};
// Content gives rotations as Euler angles in degrees, [x, y, z].
template <>
struct ContentValue<Quaternion> : PlainContentValue<Quaternion> {
    static bool Read(const ContentJson& json, Quaternion& out, ContentReader& reader);
    static ContentJson Write(Quaternion value, const ContentWriter&);
};
// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels as numbers.
template <>
struct ContentValue<Color> : PlainContentValue<Color> {
    static bool Read(const ContentJson& json, Color& out, ContentReader& reader);
    static ContentJson Write(Color value, const ContentWriter&);
};
// A template name, or "" / null for none. Resolved later, through the library it was read with.
template <>
struct ContentValue<TemplateRef> : PlainContentValue<TemplateRef> {
    static bool Read(const ContentJson& json, TemplateRef& out, ContentReader& reader);
    static ContentJson Write(const TemplateRef& value, const ContentWriter&);
};

// Enums must be registered with ComponentRegistry::RegisterEnum; content names a member or gives
// a member's integer value.
bool ReadEnumValue(const ContentJson& json, const std::type_info& type, int64_t& out,
                   ContentReader& reader);
ContentJson WriteEnumValue(const std::type_info& type, int64_t value, const ContentWriter& writer);

template <class E>
requires std::is_enum_v<E>
struct ContentValue<E> : PlainContentValue<E> {
    static bool Read(const ContentJson& json, E& out, ContentReader& reader) {
        int64_t value = 0;
        if (!ReadEnumValue(json, typeid(E), value, reader)) return false;
        out = static_cast<E>(value);
        return true;
    }
    static ContentJson Write(E value, const ContentWriter& writer) {
        using U = std::underlying_type_t<E>;
        return WriteEnumValue(typeid(E), static_cast<int64_t>(static_cast<U>(value)), writer);
    }
};

template <class T>
struct ContentValue<std::vector<T>> {
    using Item = ContentValue<T>;
    using Parsed = std::vector<typename Item::Parsed>;

    static bool Read(const ContentJson& json, Parsed& out, ContentReader& reader) {
        if (!json.is_array()) return reader.Expected("an array", json);
        out.clear();
        out.reserve(json.size());
        bool ok = true;
        for (size_t i = 0; i < json.size(); ++i) {
            ContentReader::At at(reader, i);
            typename Item::Parsed item{};
            if (Item::Read(json[i], item, reader))
                out.push_back(std::move(item));
            else
                ok = false;
        }
        return ok;
    }
    // Items go through a local so that std::vector<bool> works like every other vector.
    static void Apply(const Parsed& parsed, std::vector<T>& out, const ContentBinder& binder) {
        out.clear();
        out.reserve(parsed.size());
        for (const auto& p : parsed) {
            T item{};
            Item::Apply(p, item, binder);
            out.push_back(std::move(item));
        }
    }
    static ContentJson Write(const std::vector<T>& value, const ContentWriter& writer) {
        ContentJson array = ContentJson::array();
        for (const T& item : value) array.push_back(Item::Write(item, writer));
        return array;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        std::vector<T> copy;
        copy.reserve(from.size());
        for (const T& f : from) {
            T item{};
            Item::Copy(f, item, map);
            copy.push_back(std::move(item));
        }
        to = std::move(copy);
    }
};

// An optional value: null for none, else the value as its own type writes it.
template <class T>
struct ContentValue<std::optional<T>> {
    using Item = ContentValue<T>;
    using Parsed = std::optional<typename Item::Parsed>;

    static bool Read(const ContentJson& json, Parsed& out, ContentReader& reader) {
        out.reset();
        if (json.is_null()) return true;
        typename Item::Parsed value{};
        if (!Item::Read(json, value, reader)) return false;
        out = std::move(value);
        return true;
    }
    static void Apply(const Parsed& parsed, std::optional<T>& out, const ContentBinder& binder) {
        if (!parsed) return out.reset();
        T value{};
        Item::Apply(*parsed, value, binder);
        out = std::move(value);
    }
    static ContentJson Write(const std::optional<T>& value, const ContentWriter& writer) {
        return value ? Item::Write(*value, writer) : ContentJson(nullptr);
    }
    static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap& map) {
        if (!from) return to.reset();
        T value{};
        Item::Copy(*from, value, map);
        to = std::move(value);
    }
};

// "path", {"ref": "path"} or {"ref": "path", "component": "Type"}; "" or null for none. Paths
// start below the template's root ("." is the root itself).
bool ReadReference(const ContentJson& json, ContentTarget& out, ContentReader& reader,
                   TypeCatcher wanted, const std::type_info& wantedType);

template <class T>
struct ContentValue<Ref<T>> {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> fields need an engine object type");
    using Parsed = ContentTarget;

    static bool Read(const ContentJson& json, ContentTarget& out, ContentReader& reader) {
        if constexpr (std::is_same_v<T, GameObject>)
            return ReadReference(json, out, reader, nullptr, typeid(T));
        else
            return ReadReference(json, out, reader, &CatchesType<T>, typeid(T));
    }
    static void Apply(const ContentTarget& target, Ref<T>& out, const ContentBinder& binder) {
        out = Ref<T>(dynamic_cast<T*>(binder.Resolve(target)));
    }
    static ContentJson Write(const Ref<T>& value, const ContentWriter& writer) {
        return writer.Reference(value.get());
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
        T* original = from.get();
        to = original ? Ref<T>(dynamic_cast<T*>(map.Map(original))) : Ref<T>();
    }
};

}  // namespace crashlab
