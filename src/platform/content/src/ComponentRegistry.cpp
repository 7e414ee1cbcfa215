/*
 * Holds the tables that connect names in JSON content to C++ component types and enums. Add keeps
 * a component description alive and, if neither its name nor its C++ type clashes with an indexed
 * entry, makes it reachable by both. The Find overloads answer from those two indexes and give
 * null when nothing matches. Registration problems are logged rather than thrown, so a bad entry
 * costs its own registration and the rest carry on.
 */
#include "platform/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace crashlab {

// ---- ComponentType ---------------------------------------------------------------------------

const ComponentField* ComponentType::FindField(std::string_view name) const {
    for (const auto& field : fields_)
        if (field->name() == name) return field.get();
    return nullptr;
}

// The first field of a name wins. Each check runs before the move at the end, because the name is
// read through the pointer that the move empties.
void ComponentType::AddField(std::unique_ptr<ComponentField> field) {
    const std::string& fieldName = field->name();
    // "type" and "enabled" already mean something in a component's JSON object.
    if (fieldName.empty() || fieldName == "type" || fieldName == "enabled") {
        Log::Error("ComponentRegistry: " + name_ + " cannot have a field named \"" + fieldName +
                   "\"; it is ignored");
        return;
    }
    if (FindField(fieldName)) {
        Log::Error("ComponentRegistry: " + name_ + " already has a field \"" + fieldName +
                   "\"; the second one is ignored");
        return;
    }
    fields_.push_back(std::move(field));
}

const ComponentAction* ComponentType::FindAction(std::string_view name) const {
    for (const auto& action : actions_)
        if (action->name() == name) return action.get();
    return nullptr;
}

void ComponentType::AddAction(std::string name, ComponentAction::Call call) {
    if (name.empty() || FindAction(name)) {
        Log::Error("ComponentRegistry: " + name_ +
                   (name.empty() ? " cannot have an unnamed action"
                                 : " already has an action \"" + name + "\"") +
                   "; it is ignored");
        return;
    }
    actions_.push_back(std::make_unique<ComponentAction>(std::move(name), std::move(call)));
}

// ---- EnumType --------------------------------------------------------------------------------

const std::string* EnumType::NameOf(int64_t value) const {
    // When two members share a value the first listed one is returned: with {"Low", 1} and {"Min",
    // 1}, the value 1 is written as "Low", while ValueOf accepts both names.
    for (const auto& [member, v] : members)
        if (v == value) return &member;
    return nullptr;
}

std::optional<int64_t> EnumType::ValueOf(std::string_view member) const {
    for (const auto& [m, v] : members)
        if (m == member) return v;
    return std::nullopt;
}

// ---- ComponentRegistry -----------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// Returns the entry even when it is refused, so the caller can go on adding fields to a live
// object; it just cannot be found.
ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    ComponentType& entry = *type;
    // Ownership is taken before the checks, since the returned reference must stay valid on the
    // refusal paths too.
    owned_.push_back(std::move(type));
    const std::string& name = entry.name();
    if (name.empty() || name == "Transform") {
        Log::Error("ComponentRegistry: \"" + name + "\" cannot name a component type; ignored");
        return entry;
    }
    auto sameName = byName_.find(name);
    if (sameName != byName_.end() && sameName->second->type() != entry.type()) {
        Log::Error("ComponentRegistry: \"" + name +
                   "\" is already registered for another type; the new registration is ignored");
        return entry;
    }
    auto sameType = byType_.find(entry.type());
    if (sameType != byType_.end() && sameType->second->name() != name) {
        Log::Error("ComponentRegistry: the type registered as \"" + sameType->second->name() +
                   "\" cannot also be registered as \"" + name + "\"; ignored");
        return entry;
    }
    // A repeat of the same name and type passes both checks and takes over the two index slots.
    // The earlier description stays in owned_, so pointers already handed out to it still work.
    byName_[name] = &entry;
    byType_[entry.type()] = &entry;
    return entry;
}

void ComponentRegistry::AddEnum(std::type_index type, EnumType entry) {
    // A second registration of an enum replaces the first without a message, unlike components.
    enums_.insert_or_assign(type, std::move(entry));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumType* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::TypeName(const std::type_info& type) const {
    if (const ComponentType* registered = Find(std::type_index(type))) return registered->name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the raw name from type_info still gives the message something to show.
    std::string text = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view kOwnNamespace = "crashlab::";
    // Strips the prefix at the front: "crashlab::Door" becomes "Door", but a namespace inside
    // template arguments stays.
    if (text.starts_with(kOwnNamespace)) text.erase(0, kOwnNamespace.size());
    return text;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [name, type] : byName_) names.push_back(name);
    return names;
}

}  // namespace crashlab
