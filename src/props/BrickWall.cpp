/*
 * Holds, frees and restacks a set of bricks. `rigids`, `basePosition` and `baseRotation` share one
 * index, so a change to the brick list needs a new `SavePosition`.
 */
#include "props/BrickWall.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {

void BrickWall::Awake() {
    // Bricks listed beforehand are kept; the children are searched only for an empty list.
    if (rigids.empty())
        for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) rigids.emplace_back(body);
    SavePosition();
}

void BrickWall::StopSimulate() {
    for (const Ref<Rigidbody>& brick : rigids)
        if (brick) brick->SetIsKinematic(true);
}

void BrickWall::StartSimulate() {
    for (const Ref<Rigidbody>& brick : rigids)
        if (brick) brick->SetIsKinematic(false);
}

void BrickWall::SavePosition() {
    // Missing bricks get an entry too, which keeps the indexes in step.
    basePosition.assign(rigids.size(), {});
    baseRotation.assign(rigids.size(), 0);
    for (size_t i = 0; i < rigids.size(); ++i) {
        if (!rigids[i]) continue;
        basePosition[i] = rigids[i]->transform().position();
        // Only the z angle is saved; a reset brick gets zero for x and y.
        baseRotation[i] = rigids[i]->transform().eulerAngles().z;
    }
}

void BrickWall::ResetObject() {
    for (size_t i = 0; i < rigids.size() && i < basePosition.size(); ++i) {
        if (!rigids[i]) continue;
        rigids[i]->transform().SetPositionAndRotation(basePosition[i],
                                                      Quaternion::Euler(0, 0, baseRotation[i]));
        // Without this a restacked brick would carry on with the speed it had.
        rigids[i]->SetVelocity({});
        rigids[i]->SetAngularVelocity({});
    }
}

}  // namespace crashlab
