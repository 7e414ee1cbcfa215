#pragma once
// Short-lived effects made of many small sprites: dust puffs, blood droplets, sparks, gears,
// smoke. A system emits particles at `rateOverTime` per second and in bursts while it plays,
// for `duration` seconds (again and again when looping); each particle flies with its start
// speed under `gravity` and `drag`, fades through `colorOverLifetime` and dies at the end of
// its lifetime. Particles live in world space (they stay behind when the emitter moves) unless
// simulationSpace is Local.
//
// The system steps in Update with the game's delta time, so slow motion slows the effects too.
// Random start values come from the system's own generator, seeded on each Play: from the game's
// random stream (so a run with a seed repeats), or from randomSeed when useAutoRandomSeed is off
// (then every play repeats the same effect).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/ParticleCollision.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace crashlab {

// A value picked uniformly between min and max for each particle.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float value) : min(value), max(value) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

enum class ParticleEmitShape {
    Point,   // from the emitter, in any direction of the picture plane
    Circle,  // from inside a disc of shapeRadius, outwards
    Cone,    // along the emitter's up axis, spread by shapeAngle to each side, from a line
             // shapeRadius to each side of the emitter
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees about z
    float angularVelocity = 0;  // degrees per second
    Color color;
};

class ParticleSystem : public Renderer {
  public:
    // ---- main
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    MinMax startAngularVelocity{0};
    Color startColor = Color::white();
    // When set, each particle's start colour lies between startColor and this.
    std::optional<Color> startColorMax;
    Vector3 gravity{0, 0, 0};  // world units per second²
    float drag = 0;            // fraction of the velocity lost per second
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    int maxParticles = 1000;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // ---- emission and shape
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleEmitShape shape = ParticleEmitShape::Cone;
    float shapeAngle = 25;  // degrees
    float shapeRadius = 0;

    // ---- over lifetime
    ColorGradient colorOverLifetime;  // multiplies the start colour; empty = unchanged
    float sizeOverLifetimeEnd = 1;    // size multiplier at the end of life (1 at birth)

    // ---- look: each particle is this sprite at its size (a flat dot by default)
    Sprite particleSprite = Sprite::Circle(1).Plain();

    // ---- collision (see ParticleCollision.h)
    bool collision = false;
    int collidesWith = -1;   // layer mask
    float bounce = 0.5f;     // share of the velocity kept, mirrored on the surface
    float lifetimeLoss = 0;  // share of its lifetime a particle loses per hit (1 kills it)
    bool sendCollisionMessages = true;

    static void SetCollisionQuery(ParticleCollisionQuery query);
    static const ParticleCollisionQuery& collisionQuery();

    // ---- control; the *WithChildren forms also reach particle systems below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (Update does this each frame).
    void Simulate(float dt);

    // From Play until it stops emitting (Stop, or the end of a non-looping duration) and its
    // last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The hits of the last step with `other` (all hits with nullptr); returns how many.
    int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

    void OnEnable() override;
    void Update() override;
    void Draw(RenderContext& context) override;

  private:
    void EmitOne();
    float Pick(MinMax range);
    void Collide(Particle& p, Vector3 from);
    void Report();

    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> events_;
    RandomStream random_{0};
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool startedOnce_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    double emitCarry_ = 0;
};

}  // namespace crashlab
