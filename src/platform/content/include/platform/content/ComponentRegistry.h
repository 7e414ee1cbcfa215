#pragma once
// The component types that content may name, each with a factory and its content fields, and
// the enums those fields use. Registration is explicit, from a function the program calls at
// start-up:
//
//   void RegisterPhysicsComponents(ComponentRegistry& registry) {
//       registry.RegisterEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
//                                                      {"Impulse", ForceMode::Impulse}});
//       registry.Register<Rigidbody>("Rigidbody")
//           .Field("mass", &Rigidbody::mass)
//           .Field("useGravity", &Rigidbody::useGravity);
//   }
//
// Types may also name parameterless operations that content can call through action lists
// (ActionList.h): `.Action("Open", &Door::Open)`.
//
// Why no self-registering static objects: the game's subsystems are static libraries, and the
// linker leaves out every object file of a static library that nothing refers to. A component
// used only from content would silently lose its registration. A call chain from main() cannot
// be dropped.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/ContentValue.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace crashlab {

// One field's value as read from a template, ready to be applied to each new instance.
class FieldValue {
  public:
    virtual ~FieldValue() = default;
    virtual void Apply(Component& target, const ContentBinder& binder) const = 0;
};

// One content field of a component type.
class ComponentField {
  public:
    explicit ComponentField(std::string name) : name_(std::move(name)) {}
    virtual ~ComponentField() = default;
    ComponentField(const ComponentField&) = delete;
    ComponentField& operator=(const ComponentField&) = delete;

    const std::string& name() const { return name_; }
    // Null after reporting through the reader.
    virtual std::shared_ptr<const FieldValue> Read(const ContentJson& json,
                                                   ContentReader& reader) const = 0;
    virtual ContentJson Write(const Component& source, const ContentWriter& writer) const = 0;
    virtual void Copy(const Component& from, Component& to, const CloneMap& map) const = 0;

  private:
    std::string name_;
};

// A data member of component class C.
template <class C, class T>
class MemberField final : public ComponentField {
  public:
    using Value = ContentValue<T>;
    MemberField(std::string name, T C::*member)
        : ComponentField(std::move(name)), member_(member) {}

    std::shared_ptr<const FieldValue> Read(const ContentJson& json,
                                           ContentReader& reader) const override {
        auto value = std::make_shared<Stored>(member_);
        if (!Value::Read(json, value->parsed, reader)) return nullptr;
        return value;
    }
    ContentJson Write(const Component& source, const ContentWriter& writer) const override {
        return Value::Write(static_cast<const C&>(source).*member_, writer);
    }
    void Copy(const Component& from, Component& to, const CloneMap& map) const override {
        Value::Copy(static_cast<const C&>(from).*member_, static_cast<C&>(to).*member_, map);
    }

  private:
    struct Stored final : FieldValue {
        explicit Stored(T C::*m) : member(m) {}
        void Apply(Component& target, const ContentBinder& binder) const override {
            Value::Apply(parsed, static_cast<C&>(target).*member, binder);
        }
        T C::*member;
        typename Value::Parsed parsed{};
    };
    T C::*member_;
};

// A setting of component class C reached through an accessor pair, for components whose setters
// must run (to tell a simulation about the change) instead of a member being written. `check`,
// when given, refuses a value read from content: it returns null for a good value, else what was
// expected ("an axis 0, 1 or 2"), reported with the field's path.
template <class C, class T>
class PropertyField final : public ComponentField {
  public:
    using Value = ContentValue<T>;
    using Getter = std::function<T(const C&)>;
    using Setter = std::function<void(C&, T)>;
    using Check = std::function<const char*(const T&)>;
    PropertyField(std::string name, Getter get, Setter set, Check check)
        : ComponentField(std::move(name)),
          get_(std::move(get)),
          set_(std::make_shared<const Setter>(std::move(set))),
          check_(std::move(check)) {}

    std::shared_ptr<const FieldValue> Read(const ContentJson& json,
                                           ContentReader& reader) const override {
        auto value = std::make_shared<Stored>(set_);
        if (!Value::Read(json, value->parsed, reader)) return nullptr;
        if (check_) {
            // Checked on the applied form, which for plain values is the value itself.
            T probe{};
            Value::Apply(value->parsed, probe, NoBinder());
            if (const char* expected = check_(probe)) {
                reader.Expected(expected, json);
                return nullptr;
            }
        }
        return value;
    }
    ContentJson Write(const Component& source, const ContentWriter& writer) const override {
        return Value::Write(get_(static_cast<const C&>(source)), writer);
    }
    void Copy(const Component& from, Component& to, const CloneMap& map) const override {
        T value{};
        Value::Copy(get_(static_cast<const C&>(from)), value, map);
        (*set_)(static_cast<C&>(to), std::move(value));
    }

  private:
    struct NoBinder final : ContentBinder {
        Object* Resolve(const ContentTarget&) const override { return nullptr; }
    };
    struct Stored final : FieldValue {
        explicit Stored(std::shared_ptr<const Setter> s) : set(std::move(s)) {}
        void Apply(Component& target, const ContentBinder& binder) const override {
            T value{};
            Value::Apply(parsed, value, binder);
            (*set)(static_cast<C&>(target), std::move(value));
        }
        std::shared_ptr<const Setter> set;
        typename Value::Parsed parsed{};
    };
    Getter get_;
    std::shared_ptr<const Setter> set_;  // shared with every value read from content
    Check check_;
};

// A parameterless operation of a component type that content calls by name (ActionList.h).
class ComponentAction {
  public:
    using Call = std::function<void(Component&)>;
    ComponentAction(std::string name, Call call) : name_(std::move(name)), call_(std::move(call)) {}
    ComponentAction(const ComponentAction&) = delete;
    ComponentAction& operator=(const ComponentAction&) = delete;

    const std::string& name() const { return name_; }
    // `target` must be a component of the type the action was registered on.
    void Invoke(Component& target) const { call_(target); }

  private:
    std::string name_;
    Call call_;
};

class ComponentType {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    ComponentType(std::string name, const std::type_info& type, bool isBehaviour, Factory factory,
                  TypeThrower thrower)
        : name_(std::move(name)),
          type_(type),
          isBehaviour_(isBehaviour),
          factory_(std::move(factory)),
          thrower_(thrower) {}
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isBehaviour() const { return isBehaviour_; }
    std::unique_ptr<Component> Create() const { return factory_(); }

    const std::vector<std::unique_ptr<ComponentField>>& fields() const { return fields_; }
    const ComponentField* FindField(std::string_view name) const;

    // True when components of this type are T: the class itself, a base class or an interface.
    template <class T>
    bool Is() const {
        return CatchesType<T>(thrower_);
    }
    bool Is(TypeCatcher catcher) const { return catcher(thrower_); }

    // Adds a field; a repeated or reserved name ("type", "enabled") is logged and ignored.
    void AddField(std::unique_ptr<ComponentField> field);

    const std::vector<std::unique_ptr<ComponentAction>>& actions() const { return actions_; }
    const ComponentAction* FindAction(std::string_view name) const;
    // Adds an action; an empty or repeated name is logged and ignored.
    void AddAction(std::string name, ComponentAction::Call call);

  private:
    std::string name_;
    std::type_index type_;
    bool isBehaviour_;
    Factory factory_;
    TypeThrower thrower_;
    std::vector<std::unique_ptr<ComponentField>> fields_;
    // Held by pointer: loaded action lists point at them.
    std::vector<std::unique_ptr<ComponentAction>> actions_;
};

// Chained field declarations for one registered type X. Members of X's base classes work too.
template <class X>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    template <class C, class T>
    requires std::is_base_of_v<C, X> &&
        (!std::is_function_v<T>)ComponentTypeBuilder& Field(std::string name, T C::*member) {
        type_->AddField(
            std::make_unique<MemberField<X, T>>(std::move(name), static_cast<T X::*>(member)));
        return *this;
    }

    // A setting read and written through a getter and a setter (member functions of X or a base
    // class, or callables taking an X). T defaults to what the getter returns. Prefer Field; use
    // this when the setter must run, or when the setting is not a member at all.
    template <class T = void, class Get, class Set,
              class V = std::conditional_t<
                  std::is_void_v<T>, std::remove_cvref_t<std::invoke_result_t<Get, const X&>>, T>>
    requires std::is_invocable_v<Set, X&, V> ComponentTypeBuilder& Property(
        std::string name, Get get, Set set, typename PropertyField<X, V>::Check check = nullptr) {
        type_->AddField(std::make_unique<PropertyField<X, V>>(
            std::move(name), [get](const X& c) -> V { return std::invoke(get, c); },
            [set](X& c, V value) { std::invoke(set, c, std::move(value)); }, std::move(check)));
        return *this;
    }

    // A `void()` member function (of X or a base class) that action lists may call by name.
    template <class C>
    requires std::is_base_of_v<C, X> ComponentTypeBuilder& Action(std::string name,
                                                                  void (C::*method)()) {
        type_->AddAction(std::move(name),
                         [method](Component& target) { (static_cast<X&>(target).*method)(); });
        return *this;
    }

    ComponentType& type() const { return *type_; }

  private:
    ComponentType* type_;
};

struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> members;  // in declaration order
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view member) const;
    bool Has(int64_t value) const { return NameOf(value) != nullptr; }
};

class ComponentRegistry {
  public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry the game registers into, and the default of template loading and cloning.
    static ComponentRegistry& Global();

    // Registers X under `name` with a default-constructing factory. Registering the same type
    // under the same name again starts it afresh (so a repeated registration call is harmless);
    // a name or type already registered otherwise is logged and the new entry is not used.
    template <class X>
    ComponentTypeBuilder<X> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, X>, "only components can be registered");
        static_assert(!std::is_same_v<X, Transform>, "every object already has its Transform");
        static_assert(std::is_default_constructible_v<X>, "content creates components bare");
        auto type = std::make_unique<ComponentType>(
            std::move(name), typeid(X), std::is_base_of_v<Behaviour, X>,
            [] { return std::unique_ptr<Component>(std::make_unique<X>()); }, &ThrowTypeOf<X>);
        return ComponentTypeBuilder<X>(Add(std::move(type)));
    }

    template <class E>
    requires std::is_enum_v<E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
        EnumType type{std::move(name), {}};
        for (const auto& [member, value] : members)
            type.members.emplace_back(
                member, static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
        AddEnum(typeid(E), std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class X>
    const ComponentType* Find() const {
        return Find(std::type_index(typeid(X)));
    }
    const EnumType* FindEnum(std::type_index type) const;
    // The name content uses for a C++ type: its registered name, else a readable C++ name.
    std::string TypeName(const std::type_info& type) const;
    // Registered type names, sorted.
    std::vector<std::string> Names() const;

  private:
    ComponentType& Add(std::unique_ptr<ComponentType> type);
    void AddEnum(std::type_index type, EnumType entry);

    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::unordered_map<std::type_index, EnumType> enums_;
    // Every entry ever made. Loaded templates point at their types, so a replaced or rejected
    // entry stays alive instead of leaving them dangling.
    std::vector<std::unique_ptr<ComponentType>> owned_;
};

}  // namespace crashlab
