/*
 * Keeps a list of component actions that can be filled from code or from template content and then
 * run in order. An entry pairs a target component with an action already looked up on a component
 * type, so names are resolved when an entry is made and a run does no lookup. From content, the
 * path is Read, which turns names into an object index, a component index and an action, then
 * Apply, which swaps the indices for live components. Write and Copy start from a live list
 * instead, and leave out entries whose target they cannot carry over.
 */
#include "platform/content/ActionList.h"

#include <typeindex>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

// Looks the action up on the target's run-time type, not on Component. The null check has to come
// first, because typeid on a dereferenced null pointer throws std::bad_typeid.
bool ActionList::Add(Component* target, std::string_view action,
                     const ComponentRegistry& registry) {
    if (!target) {
        Log::Error("ActionList: no target for the action \"" + std::string(action) + "\"");
        return false;
    }
    const ComponentType* type = registry.Find(std::type_index(typeid(*target)));
    const ComponentAction* found = type ? type->FindAction(action) : nullptr;
    if (!found) {
        Log::Error("ActionList: " + registry.TypeName(typeid(*target)) + " has no action \"" +
                   std::string(action) + "\"");
        return false;
    }
    // The entry keeps a pointer to the registered action, so the registry's type data must outlive
    // the list.
    entries_.push_back({Ref<Component>(target), found});
    return true;
}

void ActionList::Invoke() const {
    // A copy: an action may add to or clear the list it was called from.
    const std::vector<Entry> calls = entries_;
    // Entries added during the run wait for the next Invoke, and cleared ones still get their
    // turn. The target is fetched just before its call, so one whose reference has become null by
    // then is skipped.
    for (const Entry& entry : calls)
        if (Component* target = entry.target.get()) entry.action->Invoke(*target);
}

// ---- content ---------------------------------------------------------------------------------

namespace {

using ParsedEntry = ContentValue<ActionList>::ParsedEntry;

// The target's path and optional component type name; false after reporting.
bool ReadTargetName(const ContentJson& json, std::string& path, std::string& component,
                    ContentReader& reader) {
    if (json.is_string()) {
        path = json.get<std::string>();
    } else if (json.is_object()) {
        bool ok = true;
        const ContentJson* ref = nullptr;
        // A bad key does not stop the loop, so one pass reports all the problems in the target.
        for (const auto& item : json.items()) {
            ContentReader::At at(reader, item.key());
            if (item.key() == "ref") {
                ref = &item.value();
                if (!ref->is_string()) ok = reader.Expected("an object path", *ref);
            } else if (item.key() == "component") {
                if (item.value().is_string())
                    component = item.value().get<std::string>();
                else
                    ok = reader.Expected("a component type name", item.value());
            } else {
                ok = reader.Fail("unknown key (a target has \"ref\" and \"component\")");
            }
        }
        // Must come before the get below: "ref" may hold a non-string here, and get would throw.
        if (!ok) return false;
        if (!ref) return reader.Fail("missing \"ref\"");
        path = ref->get<std::string>();
    } else {
        return reader.Expected("an object path or {\"ref\": \"path\", \"component\": \"Type\"}",
                               json);
    }
    // Covers both forms. An empty path means "none" for an ordinary reference, but an action
    // without a target is refused.
    if (path.empty()) return reader.Fail("an action needs a target object");
    return true;
}

bool ReadEntry(const ContentJson& json, ParsedEntry& out, ContentReader& reader) {
    if (!json.is_object())
        return reader.Expected("an action ({\"target\": ..., \"action\": \"Name\"})", json);
    const ContentJson* target = nullptr;
    const ContentJson* action = nullptr;
    bool ok = true;
    // Only notes where the two values are, so they are read below in a fixed order, whatever their
    // order in the file.
    for (const auto& item : json.items()) {
        if (item.key() == "target") {
            target = &item.value();
        } else if (item.key() == "action") {
            action = &item.value();
        } else {
            ContentReader::At at(reader, item.key());
            ok = reader.Fail("unknown key (an action has \"target\" and \"action\")");
        }
    }
    // Both checks run before returning, so an empty object gives two messages.
    if (!target) ok = reader.Fail("missing \"target\"");
    if (!action) ok = reader.Fail("missing \"action\"");
    if (!ok) return false;

    std::string actionName;
    {
        // The block ends this path step before "target" is entered; otherwise the second path
        // would be nested in the first.
        ContentReader::At at(reader, "action");
        if (!action->is_string() || action->get_ref<const std::string&>().empty())
            return reader.Expected("an action name", *action);
        actionName = action->get<std::string>();
    }

    std::string path, componentName;
    std::optional<ContentTarget> object;
    {
        ContentReader::At at(reader, "target");
        if (!ReadTargetName(*target, path, componentName, reader)) return false;
        // The null catcher asks for the object itself; the component is chosen below, by name or
        // by action.
        object = reader.FindTarget(path, "", nullptr, typeid(GameObject));
        if (!object) return false;
    }
    // Positions in this list serve as the component index of the ContentTarget.
    const std::vector<const ComponentType*> types = reader.ComponentTypesOf(object->object);
    const std::string quoted = '"' + path + '"';

    if (!componentName.empty()) {
        const ComponentType* named = reader.registry().Find(componentName);
        if (!named) {
            ContentReader::At at(reader, "target");
            return reader.Fail("unknown component type \"" + componentName + "\"");
        }
        // Checked before the object's components, so an action the type lacks is reported even
        // when the object has no such component.
        const ComponentAction* found = named->FindAction(actionName);
        if (!found) {
            ContentReader::At at(reader, "action");
            return reader.Fail(named->name() + " has no action \"" + actionName + "\"");
        }
        // With two components of the named type, the first in file order is taken.
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] == named) {
                out = {ContentTarget{object->object, static_cast<int>(i)}, found};
                return true;
            }
        ContentReader::At at(reader, "target");
        return reader.Fail(quoted + " has no " + named->name());
    }

    // Without a type name, the first component that has the action wins. With types [null, A, B,
    // B] where only B has it, the result is index 2; the null is a component whose type did not
    // read.
    for (size_t i = 0; i < types.size(); ++i)
        if (const ComponentAction* found = types[i] ? types[i]->FindAction(actionName) : nullptr) {
            out = {ContentTarget{object->object, static_cast<int>(i)}, found};
            return true;
        }
    ContentReader::At at(reader, "action");
    return reader.Fail(quoted + " has no component with an action \"" + actionName + "\"");
}

}  // namespace

bool ContentValue<ActionList>::Read(const ContentJson& json, Parsed& out, ContentReader& reader) {
    if (!json.is_array()) return reader.Expected("an array of actions", json);
    out.clear();
    bool ok = true;
    // Goes on after a bad entry to collect the errors of the rest; out then holds only the good
    // ones and the result is false.
    for (size_t i = 0; i < json.size(); ++i) {
        ContentReader::At at(reader, i);
        ParsedEntry entry;
        if (ReadEntry(json[i], entry, reader))
            out.push_back(entry);
        else
            ok = false;
    }
    return ok;
}

void ContentValue<ActionList>::Apply(const Parsed& parsed, ActionList& out,
                                     const ContentBinder& binder) {
    // Cleared first, so applying replaces what the component's constructor may have put in the
    // list.
    out.Clear();
    for (const ParsedEntry& entry : parsed)
        if (auto* target = dynamic_cast<Component*>(binder.Resolve(entry.target)))
            out.Add({Ref<Component>(target), entry.action});
}

ContentJson ContentValue<ActionList>::Write(const ActionList& value, const ContentWriter& writer) {
    ContentJson array = ContentJson::array();
    for (const ActionList::Entry& entry : value.entries()) {
        ContentJson target = writer.Reference(entry.target.get());
        // A null reference cannot be read back as a target, so the entry is dropped and the
        // written array may be shorter than the list.
        if (target.is_null()) continue;
        array.push_back({{"target", std::move(target)}, {"action", entry.action->name()}});
    }
    return array;
}

void ContentValue<ActionList>::Copy(const ActionList& from, ActionList& to, const CloneMap& map) {
    // Built apart and moved in at the end, so `to` is untouched while `from` is being read.
    ActionList copy;
    for (const ActionList::Entry& entry : from.entries()) {
        Component* original = entry.target.get();
        if (!original) continue;
        if (auto* target = dynamic_cast<Component*>(map.Map(original)))
            copy.Add({Ref<Component>(target), entry.action});
    }
    to = std::move(copy);
}

}  // namespace crashlab
