#pragma once
// A list of calls configured in content or by a scene builder: "when this happens, call Open on
// the door, then Play on the siren". Each entry names a target component and one of the actions
// its type registered (`.Action("Open", &Door::Open)`, ComponentRegistry.h); Invoke runs them in
// order.
//
// In a template an action list is an array of entries:
//
//   "onSlow": [
//     {"target": "Siren", "action": "Play"},
//     {"target": {"ref": "Door", "component": "Door"}, "action": "Open"}
//   ]
//
// `target` is an object path inside the template ("." for the root). Without "component" the
// first component of that object whose type has the action is called. An unknown action, or a
// target without it, is an error of the template, like any other misspelt name.
#include <string_view>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Object.h"

namespace crashlab {

class ActionList {
  public:
    struct Entry {
        Ref<Component> target;
        const ComponentAction* action = nullptr;
    };

    // Appends a call of `action` on `target`, which must be of a type registered in `registry`
    // with that action. Returns false (and logs) otherwise, leaving the list as it was.
    bool Add(Component* target, std::string_view action,
             const ComponentRegistry& registry = ComponentRegistry::Global());
    // Appends an entry whose action is known to belong to the target's type.
    void Add(Entry entry) { entries_.push_back(entry); }

    // Calls every entry in order. Entries whose target was destroyed are passed over; an action
    // that changes this list does not change the calls of this Invoke.
    void Invoke() const;

    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

template <>
struct ContentValue<ActionList> {
    struct ParsedEntry {
        ContentTarget target;
        const ComponentAction* action = nullptr;
    };
    using Parsed = std::vector<ParsedEntry>;

    static bool Read(const ContentJson& json, Parsed& out, ContentReader& reader);
    static void Apply(const Parsed& parsed, ActionList& out, const ContentBinder& binder);
    // Entries whose target lies outside the written hierarchy cannot be named and are left out.
    static ContentJson Write(const ActionList& value, const ContentWriter& writer);
    static void Copy(const ActionList& from, ActionList& to, const CloneMap& map);
};

}  // namespace crashlab
