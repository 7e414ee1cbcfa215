#pragma once
// A bouncer: throws a doll part that hits it straight away from the point of contact.
#include <memory>
#include "platform/core/Math.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioClip;
class AudioSource;

class BounceWhenHit : public Behaviour {
  public:
    float force = 150;
    Ref<AudioSource> ballAudio;
    std::shared_ptr<const AudioClip> bounceClip;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crashlab
