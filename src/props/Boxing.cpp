/*
 * Answers a doll part's touch in two steps: the collision saves the body and starts the glove, and
 * `Punch` pushes that body a moment later. `canActive` stays closed from the touch until
 * `ResetBoxing`.
 */
#include "props/Boxing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TweenTransform.h"
#include "props/PropSupport.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void Boxing::OnCollisionEnter(const Collision& collision) {
    DollPart* part =
        collision.gameObject ? collision.gameObject->GetComponent<DollPart>() : nullptr;
    if (!part || !canActive) return;
    canActive = false;
    savedRB = part->rigidbody.get() ? part->rigidbody.get() : collision.rigidbody;
    Invoke([this] { Punch(); }, 0.01f);
    if (glove) {
        // Rewound first, because the glove may still be out from an earlier punch.
        glove->ResetToBeginning();
        glove->PlayForward();
    }
}

void Boxing::Punch() {
    // Without a body there is no push, though the touch has still used up the box.
    if (!savedRB) return;
    savedRB->AddForce(SafeNormalized(savedRB->position() - transform().position()) * punchForce,
                      ForceMode::Impulse);
    PropActivity::Note(*this, "punched");
}

void Boxing::ResetBoxing() {
    if (glove) glove->ResetToBeginning();
    canActive = true;
}

}  // namespace crashlab
