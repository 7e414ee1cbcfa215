/*
 * Passes one animation event to the enabled behaviours on an object that implement the receiver
 * interface. Receivers are gathered first and called afterwards, and the caller's warned set
 * limits the complaint about an unheard event to one per function name.
 */
#include "platform/animation/AnimationEventReceiver.h"

#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

void DeliverAnimationEvent(GameObject& root, const AnimationEvent& event,
                           const std::string& clipName, std::unordered_set<std::string>& warned) {
    // Receivers may add or remove components while they run: collect handles first.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : root.GetComponents<Behaviour>())
        if (dynamic_cast<AnimationEventReceiver*>(b)) receivers.emplace_back(b);
    bool delivered = false;
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.get();
        // Checked right before each call, because an earlier receiver may have removed or disabled
        // this one.
        if (!b || !b->isActiveAndEnabled()) continue;
        delivered = true;
        dynamic_cast<AnimationEventReceiver*>(b)->OnAnimationEvent(event.functionName,
                                                                   event.intParameter);
    }
    if (!delivered && warned.insert(event.functionName).second)
        Log::Warning("animation '" + clipName + "' on '" + root.name + "': event '" +
                     event.functionName + "' has no enabled receiver");
}

}  // namespace crashlab
