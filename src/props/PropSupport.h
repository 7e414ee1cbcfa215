#pragma once
// Small rules every prop shares: sounds only with the "Sound" setting on, directions that are
// zero for (nearly) coincident points, the strength of a contact, effects only from a live
// effects manager, and a note of what each prop did in the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Component;
class ParticleService;

bool SoundOn();
// Plays `clip` once on `source` when sound is on and both exist.
void PlayOnceIfSound(AudioSource* source, const std::shared_ptr<const AudioClip>& clip);
// `v` scaled to length 1, or zero when its length is at most 0.00001.
Vector3 SafeNormalized(Vector3 v);
// |relative velocity| + |the other body's velocity| (the other body's part is 0 without one).
float ContactImpact(const Collision& collision);
// The effects manager when it exists and is active, else null.
ParticleService* LiveParticles();
// Round half to even, as the props' damage and impact rules say.
int32_t RoundHalfEven(float value);

// What the props did in the run, for reports: "Saw0 cut", "TNT exploded", one entry per prop
// and deed, in the order they first happened.
struct PropDeed {
    std::string prop;
    std::string deed;
};
class PropActivity {
  public:
    static void Note(const Component& who, std::string_view deed);
    static const std::vector<PropDeed>& Deeds();
    static void Clear();
};

}  // namespace crashlab
