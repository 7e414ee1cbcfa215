/*
 * Creates live GameObjects, either from a parsed Template or as a copy of an existing hierarchy.
 * Build and Clone follow the same order inside a BuildScope: create the objects and components,
 * place the root, fill in the component data, then switch off what was inactive. References inside
 * the source are redirected to the new instance by InstanceBinder, which works with indices, or
 * HierarchyCloneMap, which works with pointers. The public overloads choose between the two and
 * decide whether a pose replaces the root's own; failures to start are logged and give null.
 */
#include "platform/content/Instantiate.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace crashlab {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

void PlaceRoot(GameObject& root, const Pose* pose) {
    // A null pose keeps the root's local position and rotation. Scale is left alone in both cases.
    if (!pose) return;
    root.transform().SetPosition(pose->position);
    root.transform().SetRotation(pose->rotation);
}

// Template references, bound to the objects and components of one new instance.
class InstanceBinder final : public ContentBinder {
  public:
    // Parallel to Template::objects(), since a ContentTarget stores positions in that list.
    std::vector<GameObject*> objects;
    // components[i][c] belongs to entry c of object i in the template. Null entries are allowed
    // and keep the later indices right.
    std::vector<std::vector<Component*>> components;

    Object* Resolve(const ContentTarget& target) const override {
        if (target.object < 0 || static_cast<size_t>(target.object) >= objects.size())
            return nullptr;
        GameObject* go = objects[static_cast<size_t>(target.object)];
        // The two special values are tested before component is used as an index into the list.
        if (target.component == ContentTarget::kObject) return go;
        if (target.component == ContentTarget::kTransform) return &go->transform();
        const auto& list = components[static_cast<size_t>(target.object)];
        if (target.component < 0 || static_cast<size_t>(target.component) >= list.size())
            return nullptr;
        return list[static_cast<size_t>(target.component)];
    }
};

GameObject* Build(const Template& source, Transform* parent, const Pose* pose) {
    if (!Engine::Current()) {
        Log::Error("Instantiate " + source.source() + ": no engine is running");
        return nullptr;
    }
    const auto& objects = source.objects();
    InstanceBinder binder;
    binder.objects.resize(objects.size());
    binder.components.resize(objects.size());

    BuildScope scope;  // nothing wakes before every value and reference is in place
    for (size_t i = 0; i < objects.size(); ++i) {
        const TemplateObject& from = objects[i];
        // The parser appends an object after its parent, so the parent's slot is already filled
        // here. The root has a negative parent and goes under the caller's transform.
        Transform* under = from.parent < 0
                               ? parent
                               : &binder.objects[static_cast<size_t>(from.parent)]->transform();
        GameObject* go = GameObject::Create(from.name, under);
        go->tag = from.tag;
        go->layer = from.layer;
        go->transform().SetLocalPosition(from.position);
        go->transform().SetLocalRotation(from.rotation);
        go->transform().SetLocalScale(from.scale);
        binder.objects[i] = go;
        for (const TemplateComponent& component : from.components)
            binder.components[i].push_back(go->AddComponent(component.type->Create()));
    }
    // Runs after the loop has set the template's local values, so the given pose wins. Element 0
    // exists because TemplateParser::Run returns no template without objects.
    PlaceRoot(*binder.objects[0], pose);

    // A second loop, because a reference may point to an object further down the list, and that
    // object has to exist before Apply resolves it.
    for (size_t i = 0; i < objects.size(); ++i) {
        const TemplateObject& from = objects[i];
        for (size_t c = 0; c < from.components.size(); ++c) {
            Component* target = binder.components[i][c];
            if (!target) continue;
            for (const auto& value : from.components[c].values) value->Apply(*target, binder);
            // Set only when the template says so; otherwise the component keeps the state it was
            // created with.
            if (from.components[c].enabled)
                if (auto* behaviour = dynamic_cast<Behaviour*>(target))
                    behaviour->SetEnabled(*from.components[c].enabled);
        }
        if (!from.active) binder.objects[i]->SetActive(false);
    }
    return binder.objects[0];
}

class HierarchyCloneMap final : public CloneMap {
  public:
    // Filled completely before any field is copied. A null value is meaningful: the original has
    // no counterpart in the copy.
    std::unordered_map<const Object*, Object*> counterparts;
    // Pointers to things outside the copied hierarchy come back unchanged, so the copy shares them
    // with the original.
    Object* Map(Object* original) const override {
        auto it = counterparts.find(original);
        return it == counterparts.end() ? original : it->second;
    }
};

GameObject* Clone(GameObject* original, Transform* parent, const Pose* pose,
                  const ComponentRegistry& registry) {
    if (!Engine::Current()) {
        Log::Error("Instantiate: no engine is running");
        return nullptr;
    }
    if (!original || !original->IsAlive() || original->destroyPending()) {
        Log::Error("Instantiate: the object to copy is missing or destroyed");
        return nullptr;
    }
    // Listed first: the new objects may land inside the original's own hierarchy.
    std::vector<GameObject*> sources;
    // Parents have to be visited before their children, because the creation loop looks up the
    // copied parent in the map.
    original->Walk([&](GameObject& go) {
        sources.push_back(&go);
        return true;
    });

    struct Copy {
        const Component* from;
        Component* to;
        const ComponentType* type;
    };
    std::vector<Copy> copies;
    std::vector<GameObject*> clones;
    HierarchyCloneMap map;

    BuildScope scope;
    for (GameObject* from : sources) {
        // The root's own parent is not copied, so it takes the caller's parent. For the others the
        // map yields the copied transform, which makes the static_cast valid.
        Transform* under = from == original
                               ? parent
                               : static_cast<Transform*>(map.Map(from->transform().parent()));
        GameObject* go = GameObject::Create(from->name, under);
        go->tag = from->tag;
        go->layer = from->layer;
        go->transform().SetLocalPosition(from->transform().localPosition());
        go->transform().SetLocalRotation(from->transform().localRotation());
        go->transform().SetLocalScale(from->transform().localScale());
        map.counterparts[from] = go;
        map.counterparts[&from->transform()] = &go->transform();
        clones.push_back(go);
        for (const auto& owned : from->components()) {
            const Component* component = owned.get();
            // GameObject::Create has already supplied the transform, so adding it here would
            // duplicate it.
            if (component == &from->transform() || component->IsRemoved()) continue;
            const ComponentType* type = registry.Find(std::type_index(typeid(*component)));
            if (!type) {
                Log::Error("Instantiate: '" + from->transform().PathFrom(nullptr) + "' has a " +
                           registry.TypeName(typeid(*component)) +
                           ", which is not a registered component; the copy goes without it");
                // Without this entry Map would return the original component, and the copy would
                // refer into the object it was made from.
                map.counterparts[component] = nullptr;
                continue;
            }
            Component* copy = go->AddComponent(type->Create());
            map.counterparts[component] = copy;
            copies.push_back({component, copy, type});
        }
    }
    PlaceRoot(*clones.front(), pose);

    // Fields are copied once the map is complete, so two components that refer to each other are
    // both redirected.
    for (const Copy& copy : copies) {
        if (!copy.to) continue;
        for (const auto& field : copy.type->fields()) field->Copy(*copy.from, *copy.to, map);
        if (auto* from = dynamic_cast<const Behaviour*>(copy.from))
            if (auto* to = dynamic_cast<Behaviour*>(copy.to)) to->SetEnabled(from->enabled());
    }
    // sources and clones were filled in the same order, so one index serves both. The object's own
    // flag is copied, not the state inherited from its parents.
    for (size_t i = 0; i < sources.size(); ++i)
        if (!sources[i]->activeSelf()) clones[i]->SetActive(false);
    return clones.front();
}

const Template* Resolve(const TemplateRef& source) {
    if (source.empty()) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return source.Get();  // logs its own failures
}

}  // namespace

// The pose replaces the position and rotation of the root in the template, while the overload
// without one keeps them relative to the parent.
GameObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    Pose pose{position, rotation};
    return Build(source, parent, &pose);
}

GameObject* Instantiate(const Template& source, Transform* parent) {
    return Build(source, parent, nullptr);
}

GameObject* Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    const Template* found = Resolve(source);
    return found ? Instantiate(*found, position, rotation, parent) : nullptr;
}

GameObject* Instantiate(const TemplateRef& source, Transform* parent) {
    const Template* found = Resolve(source);
    return found ? Instantiate(*found, parent) : nullptr;
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent, const ComponentRegistry& registry) {
    Pose pose{position, rotation};
    return Clone(original, parent, &pose, registry);
}

GameObject* Instantiate(GameObject* original, Transform* parent,
                        const ComponentRegistry& registry) {
    return Clone(original, parent, nullptr, registry);
}

}  // namespace crashlab
