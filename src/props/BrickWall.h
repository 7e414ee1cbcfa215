#pragma once
// A wall of loose bricks: held still until the launch, knocked about in the run, stacked again
// for the next one.
#include <vector>

#include "levels/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Rigidbody;

class BrickWall : public Behaviour, public IStaticObject {
  public:
    std::vector<Ref<Rigidbody>> rigids;
    std::vector<Vector3> basePosition;
    std::vector<float> baseRotation;

    // The wall as built is its base pose, so a wall restores itself even when no editor saved it.
    void Awake() override;
    void StopSimulate() override;
    void StartSimulate() override;
    void SavePosition() override;
    void ResetObject() override;
};

}  // namespace crashlab
