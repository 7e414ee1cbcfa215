#pragma once
// Keeps a fast doll part from passing through thin things between two physics steps: when the
// body moved further in one step than its smallest half extent, a ray along that move finds what
// it skipped. A solid wall puts the body back just in front of it; a trigger volume is told the
// part's collider entered it, as if the contact had been seen.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Collider;
class Rigidbody;

class DontGoThroughThings : public Behaviour {
  public:
    int32_t layerMask = -1;  // what the ray may hit
    float skinWidth = 0.1f;  // how far inside its extent the body is set back from a wall

    // Taken when it first runs.
    float minimumExtent = 0;
    float partialExtent = 0;
    float sqrMinimumExtent = 0;
    Vector3 previousPosition;

    void Start() override;
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> myRigidbody_;
    Ref<Collider> myCollider_;
};

}  // namespace crashlab
