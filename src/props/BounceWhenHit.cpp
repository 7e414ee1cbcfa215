/*
 * Pushes a doll part away from the first contact point and plays the sound prepared in `Awake`. A
 * collision without a doll part, a body or a contact point has no effect.
 */
#include "props/BounceWhenHit.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropSupport.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void BounceWhenHit::Awake() {
    ballAudio = gameObject()->AddComponent<AudioSource>();
    ballAudio->SetPlayOnAwake(false);
    bounceClip = AudioClips::Get("Bounce");
}

void BounceWhenHit::OnCollisionEnter(const Collision& collision) {
    DollPart* part =
        collision.gameObject ? collision.gameObject->GetComponent<DollPart>() : nullptr;
    // The part's own body comes first, with the collision's body as the fallback.
    Rigidbody* body =
        part ? (part->rigidbody ? part->rigidbody.get() : collision.rigidbody) : nullptr;
    if (!body || collision.contacts.empty()) return;
    // Only the direction comes from the contact, so a slow touch is thrown as hard as a fast one.
    body->AddForce(SafeNormalized(body->position() - collision.contacts.front().point) * force,
                   ForceMode::Impulse);
    PlayOnceIfSound(ballAudio.get(), bounceClip);
    PropActivity::Note(*this, "bounced");
}

}  // namespace crashlab
