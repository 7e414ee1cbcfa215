#pragma once
// Clip events reach behaviours of the animated root object (the object holding the Animation or
// Animator) that implement this interface:
//
//   class ReplayManager : public Behaviour, public AnimationEventReceiver {
//       void OnAnimationEvent(const std::string& function, int parameter) override {
//           if (function == "PlayEvent") PlayEvent(parameter);
//       }
//   };
//
// Every enabled receiver on that object gets the event, in component order; a receiver ignores
// functions it does not know. An event nobody receives is reported once per function name and
// player.
#include <string>
#include <unordered_set>

namespace crashlab {

class GameObject;
struct AnimationEvent;

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function, int parameter) = 0;
};

// Hands `event` to the receivers on `root`. `clipName` and `warned` serve the one-time report of
// an event without receivers.
void DeliverAnimationEvent(GameObject& root, const AnimationEvent& event,
                           const std::string& clipName, std::unordered_set<std::string>& warned);

}  // namespace crashlab
