#pragma once
// Contact bookkeeping for the grounded test: a doll rests on the ground when its hip, any part
// linked below it, or anything they touch that leads on to the ground touches a Ground. Doll
// parts, vehicle parts and arrows are ground detectors; each detector is linked to the detectors
// of its child objects (AddLink), and remembers whether it touches a Ground itself and which
// detector it touches now.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class Transform;

class GroundDetector : public Behaviour {
  public:
    std::vector<Ref<GroundDetector>> listNext;  // detectors below this one
    bool touchGround = false;
    Ref<GroundDetector> colliding;  // the detector touched now, or none

    // Appends `gd` to listNext unless it is there already.
    void AddLink(GroundDetector* gd);
    // Links every detector below `root` (itself included) to the detector of its parent object,
    // so a doll's or vehicle's grounded test runs down its whole tree.
    static void LinkTree(Transform* root);

    // True when this detector, one linked below it or one it touches leads to the ground.
    // `listChekedGD` holds the detectors visited so far in this test, so cyclic links end; the
    // caller passes it empty.
    bool CheckForGrounded(std::vector<GroundDetector*>& listChekedGD);

    void Start() override;
    // Subclasses that handle contacts themselves call these first.
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

}  // namespace crashlab
