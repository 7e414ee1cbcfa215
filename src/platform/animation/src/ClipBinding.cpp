/*
 * Connects a clip's curves to properties of a root object and the objects under it, and writes
 * their values for a given time. The constructor does the lookups by path and name once and groups
 * curves by target object and property, so that Apply can write each property as a whole. Curves
 * that cannot be resolved are reported through the caller's warned set and left out.
 */
#include "platform/animation/ClipBinding.h"

#include <map>
#include <utility>

#include "platform/core/Log.h"

namespace crashlab {

namespace {

void WarnOnce(std::unordered_set<std::string>& warned, std::string message) {
    if (warned.insert(message).second) Log::Warning(message);
}

GameObject* FindPath(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

ClipBinding::ClipBinding(const AnimationClip& clip, GameObject& root,
                         std::unordered_set<std::string>& warned) {
    const std::string where = "animation '" + clip.name + "' on '" + root.name + "': ";
    // One group per (object, property group), in the order the clip first names them.
    std::map<std::pair<const Object*, const AnimationBindings::Property*>, size_t> index;
    for (const BoundCurve& bc : clip.curves()) {
        const CurveBinding& b = bc.binding;
        auto lookup = AnimationBindings::Find(b.kind, b.property);
        if (!lookup) {
            WarnOnce(warned, where + "no animatable property '" + b.property + "' of kind '" +
                                 b.kind + "'; its curves are skipped");
            continue;
        }
        GameObject* go = FindPath(root, b.path);
        if (!go) {
            WarnOnce(warned, where + "no object at path '" + b.path + "'; its curves are skipped");
            continue;
        }
        Object* target = lookup->property->find(*go);
        if (!target) {
            WarnOnce(warned, where + "object '" + b.path + "' has no " + b.kind +
                                 "; its curves are skipped");
            continue;
        }
        auto key = std::make_pair(static_cast<const Object*>(target), lookup->property);
        auto [it, added] = index.try_emplace(key, groups_.size());
        if (added) groups_.push_back(Group{target, lookup->property, {}, false});
        Group& g = groups_[it->second];
        // Counts filled slots: a second curve for the same slot replaces the first and is not
        // counted again.
        if (!g.curves[static_cast<size_t>(lookup->index)]) ++boundCurves_;
        // Points into the clip, so the clip must outlive this binding.
        g.curves[static_cast<size_t>(lookup->index)] = &bc.curve;
    }
    for (Group& g : groups_) {
        g.complete = true;
        for (size_t i = 0; i < g.property->names.size(); ++i) g.complete &= g.curves[i] != nullptr;
    }
}

void ClipBinding::Apply(float time) const {
    for (const Group& g : groups_) {
        Object* target = g.target.get();
        // The target may have been destroyed since the binding was made.
        if (!target) continue;
        // With a curve for each component the current value need not be read. A three-part
        // property with a curve for its second part only is read first, so that the other two
        // parts are written back as they were.
        AnimationBindings::Values values =
            g.complete ? AnimationBindings::Values{} : g.property->read(*target);
        for (size_t i = 0; i < g.property->names.size(); ++i)
            if (g.curves[i]) values[i] = g.curves[i]->Evaluate(time);
        g.property->write(*target, values);
    }
}

}  // namespace crashlab
