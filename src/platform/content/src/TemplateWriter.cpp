/*
 * Turns a live object tree into template JSON. ObjectToTemplateJson creates one ContentWriter from
 * the registry and the root, and WriteObject passes it down as it recurses through the children,
 * so the whole tree is written against the same root. Object and transform settings appear only
 * where they differ from the defaults tested here, while every field listed by a component's
 * registered type is written.
 */
#include "platform/content/TemplateWriter.h"

#include <typeinfo>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

ContentJson WriteObject(const GameObject& go, const ContentWriter& writer) {
    const ComponentRegistry& registry = writer.registry();
    ContentJson json = ContentJson::object();
    json["name"] = go.name;
    if (go.tag != "Untagged") json["tag"] = go.tag;
    if (go.layer != 0) json["layer"] = go.layer;
    if (!go.activeSelf()) json["active"] = false;
    const Transform& transform = go.transform();
    if (transform.localPosition() != Vector3::zero())
        json["position"] = ContentValue<Vector3>::Write(transform.localPosition(), writer);
    if (transform.localRotation() != Quaternion::identity())
        json["rotation"] = ContentValue<Quaternion>::Write(transform.localRotation(), writer);
    if (transform.localScale() != Vector3::one())
        json["scale"] = ContentValue<Vector3>::Write(transform.localScale(), writer);

    ContentJson components = ContentJson::array();
    for (const auto& owned : go.components()) {
        const Component* component = owned.get();
        // The transform is already covered by the position, rotation and scale keys; a component
        // marked as removed can still sit in the list.
        if (component == &transform || component->IsRemoved()) continue;
        // Dereferencing makes typeid report the most derived type, so the lookup is for the
        // concrete class and not for Component.
        const ComponentType* type = registry.Find(std::type_index(typeid(*component)));
        if (!type) {
            Log::Error("ObjectToTemplateJson: '" + transform.PathFrom(nullptr) + "' has a " +
                       registry.TypeName(typeid(*component)) +
                       ", which is not a registered component; it is left out");
            continue;
        }
        ContentJson entry = {{"type", type->name()}};
        // Only behaviours have an enabled flag; the key is left out for enabled ones and for other
        // components.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component);
            behaviour && !behaviour->enabled())
            entry["enabled"] = false;
        for (const auto& field : type->fields())
            entry[field->name()] = field->Write(*component, writer);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) json["components"] = std::move(components);

    if (transform.childCount() > 0) {
        ContentJson children = ContentJson::array();
        for (const Transform* child : transform.children())
            children.push_back(WriteObject(*child->gameObject(), writer));
        json["children"] = std::move(children);
    }
    return json;
}

}  // namespace

ContentJson ObjectToTemplateJson(const GameObject& root, const ComponentRegistry& registry) {
    ContentWriter writer(registry, &root);
    return WriteObject(root, writer);
}

}  // namespace crashlab
