#pragma once
// Which float properties an animation clip can drive. A clip's curve names a component kind and a
// property ("Transform", "localPosition.x"); this registry maps that pair to the object to write
// and how to read and write it.
//
// Properties that belong together form a group and are written together once per sample: the
// four "localRotation" components are written as one normalised quaternion, the three
// "localEulerAngles" as one rotation. Components a clip does not animate keep their current
// value. Single floats are groups of one.
//
// Built in: "Transform" with "localPosition.x/y/z", "localRotation.x/y/z/w",
// "localEulerAngles.x/y/z", "localScale.x/y/z"; "GameObject" with "m_IsActive" (active when the
// value is at least 0.5). Other components register theirs in one line, e.g.
//
//   static const bool kBound = AnimationBindings::RegisterGroup<SpriteRenderer>(
//       "SpriteRenderer", {"m_Color.r", "m_Color.g", "m_Color.b", "m_Color.a"},
//       [](const SpriteRenderer& s) { return AnimationBindings::Values{s.color.r, ...}; },
//       [](SpriteRenderer& s, const AnimationBindings::Values& v) { s.color = {v[0], ...}; });
//
// A registration in a component's own .cpp file runs when that file is linked in, which it is
// whenever the game uses the component.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace crashlab {

class AnimationBindings {
  public:
    using Values = std::array<float, 4>;

    struct Property {
        std::string kind;                // component kind, as clips name it
        std::vector<std::string> names;  // 1 to 4 property names, one per value
        // The object on `go` to write (a component or the GameObject), or null when it has none.
        std::function<Object*(GameObject&)> find;
        std::function<Values(Object&)> read;
        std::function<void(Object&, const Values&)> write;
    };
    struct Lookup {
        const Property* property = nullptr;
        int index = 0;  // which of the property's names
    };

    // Adds a property group, replacing one of the same kind that uses any of the same names.
    // Returns true, so that it can initialise a static; false (with an error logged) when it has
    // no names or more than four.
    static bool Register(Property property);
    static std::optional<Lookup> Find(std::string_view kind, std::string_view name);

    // One float on component type T.
    template <class T, class Get, class Set>
    static bool RegisterFloat(std::string kind, std::string name, Get get, Set set) {
        return Register(
            Property{std::move(kind),
                     {std::move(name)},
                     FindComponent<T>(),
                     [get](Object& o) {
                         return Values{static_cast<float>(get(static_cast<T&>(o))), 0, 0, 0};
                     },
                     [set](Object& o, const Values& v) { set(static_cast<T&>(o), v[0]); }});
    }

    // Up to four floats on component type T, read and written together.
    template <class T, class Get, class Set>
    static bool RegisterGroup(std::string kind, std::vector<std::string> names, Get get, Set set) {
        return Register(
            Property{std::move(kind), std::move(names), FindComponent<T>(),
                     [get](Object& o) -> Values { return get(static_cast<T&>(o)); },
                     [set](Object& o, const Values& v) { set(static_cast<T&>(o), v); }});
    }

  private:
    template <class T>
    static std::function<Object*(GameObject&)> FindComponent() {
        return [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
    }
};

}  // namespace crashlab
