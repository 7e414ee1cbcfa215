/*
 * Keeps the program-wide table that tells clips which properties they can animate. An entry groups
 * up to four float values under one kind, with functions that find the target on an object, read
 * the current values and write new ones. Find turns a kind and a property name into an entry and a
 * slot within it, while Register adds entries and displaces those that share a name. The table
 * fills itself with the transform and active-state entries on first use.
 */
#include "platform/animation/AnimationBindings.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace crashlab {

namespace {

using Values = AnimationBindings::Values;

// Entries are held by pointer so that their addresses survive growth of the vectors and the move
// from live to retired.
struct Registry {
    std::vector<std::unique_ptr<AnimationBindings::Property>> live;
    // Replaced entries stay allocated: clips bound earlier may still point at them.
    std::vector<std::unique_ptr<AnimationBindings::Property>> retired;
};

Values FromVector(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Vector3 ToVector(const Values& v) {
    return {v[0], v[1], v[2]};
}

void AddBuiltIns(Registry& r) {
    auto add = [&](AnimationBindings::Property p) {
        r.live.push_back(std::make_unique<AnimationBindings::Property>(std::move(p)));
    };
    auto transform = [](GameObject& go) -> Object* { return &go.transform(); };
    // The cast is unchecked: read and write must only be given the object that the same entry's
    // finder returned.
    auto asTransform = [](Object& o) -> Transform& { return static_cast<Transform&>(o); };

    // Reading fills in what a clip leaves out: one that animates only localPosition.x writes back
    // the current y and z.
    add({"Transform",
         {"localPosition.x", "localPosition.y", "localPosition.z"},
         transform,
         [=](Object& o) { return FromVector(asTransform(o).localPosition()); },
         [=](Object& o, const Values& v) { asTransform(o).SetLocalPosition(ToVector(v)); }});
    add({"Transform",
         {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"},
         transform,
         [=](Object& o) {
             const Quaternion q = asTransform(o).localRotation();
             return Values{q.x, q.y, q.z, q.w};
         },
         // SetLocalRotation normalises, so a partly animated quaternion stays a rotation.
         [=](Object& o, const Values& v) {
             asTransform(o).SetLocalRotation(Quaternion{v[0], v[1], v[2], v[3]});
         }});
    // Sets the same rotation as the localRotation entry but shares no name with it, so both stay
    // registered side by side.
    add({"Transform",
         {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"},
         transform,
         [=](Object& o) { return FromVector(asTransform(o).localEulerAngles()); },
         [=](Object& o, const Values& v) { asTransform(o).SetLocalEulerAngles(ToVector(v)); }});
    add({"Transform",
         {"localScale.x", "localScale.y", "localScale.z"},
         transform,
         [=](Object& o) { return FromVector(asTransform(o).localScale()); },
         [=](Object& o, const Values& v) { asTransform(o).SetLocalScale(ToVector(v)); }});
    // The flag travels as a float and switches at one half: a curve value of 0.49 turns the object
    // off, 0.5 turns it on.
    add({"GameObject",
         {"m_IsActive"},
         [](GameObject& go) -> Object* { return &go; },
         [](Object& o) {
             return Values{static_cast<GameObject&>(o).activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
         },
         [](Object& o, const Values& v) { static_cast<GameObject&>(o).SetActive(v[0] >= 0.5f); }});
}

Registry& TheRegistry() {
    // Built on the first call, so the built-in entries are in place before any Register call and
    // can be replaced by one.
    static Registry registry = [] {
        Registry r;
        AddBuiltIns(r);
        return r;
    }();
    return registry;
}

}  // namespace

bool AnimationBindings::Register(Property property) {
    // A name's position is also its slot in Values, so there can be no more names than slots.
    if (property.names.empty() || property.names.size() > std::tuple_size_v<Values>) {
        Log::Error("animation property of kind '" + property.kind +
                   "' must have 1 to 4 names, not " + std::to_string(property.names.size()));
        return false;
    }
    Registry& r = TheRegistry();
    // One shared name retires the whole entry: registering kind "Transform" with only
    // "localPosition.x" means "localPosition.y" and "localPosition.z" are no longer found.
    auto overlaps = [&](const std::unique_ptr<Property>& p) {
        if (p->kind != property.kind) return false;
        for (const auto& name : property.names)
            if (std::find(p->names.begin(), p->names.end(), name) != p->names.end()) return true;
        return false;
    };
    for (auto it = r.live.begin(); it != r.live.end();) {
        if (overlaps(*it)) {
            r.retired.push_back(std::move(*it));
            it = r.live.erase(it);
        } else {
            ++it;
        }
    }
    r.live.push_back(std::make_unique<Property>(std::move(property)));
    return true;
}

std::optional<AnimationBindings::Lookup> AnimationBindings::Find(std::string_view kind,
                                                                 std::string_view name) {
    // Register keeps live entries free of shared names, so at most one can match. For "Transform"
    // and "localPosition.y" the result is the position entry with slot 1.
    for (const auto& p : TheRegistry().live) {
        if (p->kind != kind) continue;
        for (size_t i = 0; i < p->names.size(); ++i)
            if (p->names[i] == name) return Lookup{p.get(), static_cast<int>(i)};
    }
    return std::nullopt;
}

}  // namespace crashlab
