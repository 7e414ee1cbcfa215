#include "ragdoll/Kit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void Kit::Awake() {
    rigidbody = GetComponent<Rigidbody>();
}

// A name the doll does not hold is logged by the doll's lookup, and the kit stays where it is.
void Kit::Attach(Doll* doll) {
    DollPart* part = doll ? doll->getPart(partToAttach) : nullptr;
    if (!part) return;
    transform().SetParent(&part->transform(), false);
    transform().SetLocalRotation(Quaternion::identity());
    transform().SetLocalPosition(localAttachPosition);
}

void Kit::StartSimulate(Doll* doll) {
    DollPart* part = doll ? doll->getPart(partToAttach) : nullptr;
    if (!part) return;
    transform().SetParent(nullptr, true);
    auto* fixed = gameObject()->AddComponent<FixedJoint>();
    fixed->SetConnectedBody(part->rigidbody.get());
    joint_ = fixed;
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();  // added after the kit woke
    if (Rigidbody* body = rigidbody.get()) body->SetIsKinematic(false);
}

int32_t Kit::useKit() {
    return 0;
}

void Kit::Detach() {
    if (FixedJoint* fixed = joint_.get()) Destroy(fixed);
    joint_ = nullptr;
}

}  // namespace crashlab
