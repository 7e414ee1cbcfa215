// Particle systems stepped by the test clock: how many particles are emitted and when they die,
// playing and stopping, motion, determinism and collisions through the query hook.
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace crashlab {
namespace {

using testing::EngineTest;

// Steps particle systems in frames of 1/60 s and compares counts, positions and reported hits with
// values worked out from the settings. MakeSystem gives every test a system with a fixed seed and
// a very long lifetime, so that a count equals the number emitted unless the test shortens the
// lifetime. The collision tests derive from this fixture and put an analytic floor behind the
// static query hook, while tests on the base fixture leave the hook alone and meet the colliders
// of the physics scene. HitLog sits on the system's object and records what the collision callback
// delivers.
class ParticleSystemTest : public EngineTest {
  protected:
    ParticleSystem* MakeSystem(Vector3 position = {}) {
        GameObject* go = GameObject::Create("Effect");
        go->transform().SetPosition(position);
        BuildScope scope;  // settings below are in place before it first plays
        auto* p = go->AddComponent<ParticleSystem>();
        // The fixed seed below counts only with automatic seeding off.
        p->useAutoRandomSeed = false;
        p->randomSeed = 42;
        // Longer than any test runs, so no particle dies unless a test sets its own lifetime.
        p->startLifetime = 100;
        return p;
    }
    // n frames of 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    struct Case {
        float rate, seconds;
        int expected;
    };
    // Only whole particles appear: 0.5 per second for 3 s makes 1.5 and yields 1. The runs longer
    // than the duration of 1 s also show that the rate carries on across the loop.
    const Case cases[] = {{10, 1, 10}, {10, 2.5f, 25}, {60, 1, 60}, {7, 3, 21}, {0.5f, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " per second for " << c.seconds << " s");
        ParticleSystem* p = MakeSystem();
        p->rateOverTime = c.rate;
        p->duration = 1;
        p->looping = true;
        Seconds(c.seconds);
        EXPECT_EQ(p->particleCount(), c.expected);
        Destroy(p->gameObject());
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 0;
    // A burst is a time in the cycle and a count: 8 particles at time 0, which the first frame
    // already emits.
    p->bursts = {{0, 8}};
    p->looping = false;
    p->duration = 5;
    p->startLifetime = 0.5f;
    Frame();
    EXPECT_EQ(p->particleCount(), 8);
    Seconds(0.45f);
    EXPECT_EQ(p->particleCount(), 8) << "still alive at 28 of 30 frames";
    // Three more frames make 31, just past the 30 frames that a lifetime of 0.5 s lasts.
    Seconds(0.05f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying()) << "still within its duration";
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 0;
    p->bursts = {{0, 5}, {0.5f, 3}};
    p->duration = 1;
    p->looping = true;
    Frame();
    EXPECT_EQ(p->particleCount(), 5);
    // Brings the total to 31 frames, past the second burst at 0.5 s, so 3 join the first 5.
    Seconds(0.5f);
    EXPECT_EQ(p->particleCount(), 8);
    // 0.49 · 60 rounds to 29, which makes exactly 60 frames; the next cycle has not fired yet.
    Seconds(0.49f);
    EXPECT_EQ(p->particleCount(), 8) << "nothing more until the cycle starts again";
    // At 63 frames the new cycle has fired its burst at time 0 but not the one at 0.5 s: 8 + 5 =
    // 13.
    Seconds(0.05f);
    EXPECT_EQ(p->particleCount(), 13);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysUntilItsLastParticleDies) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 10;
    p->duration = 1;
    p->looping = false;
    p->startLifetime = 0.5f;
    EXPECT_TRUE(p->isPlaying()) << "plays on awake";
    Seconds(1);
    // Emission ends with the duration, but the system counts as playing while particles emitted in
    // the last half second are alive.
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->particleCount(), 0);
    // The last particles appear by 1 s and live 0.5 s, so 1.6 s in total outlasts them all.
    Seconds(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
    // Played again, it runs its duration from the start.
    p->Play();
    Seconds(0.5f);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(ParticleSystemTest, StopClearAndPlay) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 20;
    Seconds(1);
    ASSERT_EQ(p->particleCount(), 20);

    p->Stop();
    Seconds(1);
    EXPECT_EQ(p->particleCount(), 20) << "stopping ends emission, not the particles";
    EXPECT_FALSE(p->isEmitting());
    // Still playing, because the 20 particles are alive; the Clear below removes them and so ends
    // it.
    EXPECT_TRUE(p->isPlaying());

    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    p->Play();
    Seconds(0.5f);
    // Counting starts afresh after Clear: 20 per second for half a second.
    EXPECT_EQ(p->particleCount(), 10);
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isStopped());

    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3) << "Emit works on a stopped system";
    Seconds(0.5f);
    // Emit does not start the system again, so the rate of 20 per second adds nothing.
    EXPECT_EQ(p->particleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem* parent = MakeSystem();
    GameObject* child = GameObject::Create("Smoke", &parent->transform());
    // Added without a BuildScope and with its default settings; only its playing state and count
    // matter here.
    auto* smoke = child->AddComponent<ParticleSystem>();
    // The first argument extends the stop to child systems. Play and Clear are called without it
    // and reach the child too.
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(smoke->isPlaying());
    parent->Play();
    EXPECT_TRUE(smoke->isPlaying());
    Seconds(0.5f);
    parent->Clear();
    EXPECT_EQ(smoke->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ManyParticlesStopAtMaxParticles) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 0;
    p->maxParticles = 50;
    p->Emit(80);
    // The 30 particles beyond the limit are dropped rather than replacing older ones or raising
    // the count.
    EXPECT_EQ(p->particleCount(), 50);
}

TEST_F(ParticleSystemTest, SlowMotionSlowsTheEffects) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 10;
    Time::SetTimeScale(0.5f);
    // Runs 120 frames of real time; the time scale is applied within each frame, not to the number
    // of frames.
    Seconds(2);
    EXPECT_EQ(p->particleCount(), 10) << "two real seconds at half speed are one game second";
}

TEST_F(ParticleSystemTest, ParticlesFlyUnderGravityAndStayBehindInWorldSpace) {
    ParticleSystem* p = MakeSystem({3, 4, 0});
    p->rateOverTime = 0;
    p->startSpeed = 0;
    p->gravity = {0, -10, 0};
    p->Emit(1);
    Seconds(1);
    p->transform().SetPosition({50, 50, 0});  // moving the emitter leaves the particle alone
    // Gives the particle a step in which it could follow the emitter, yet so short that it falls
    // only about 0.001, well within the tolerance.
    Frame(0.0001);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    EXPECT_NEAR(q.velocity.y, -10, 0.01f);
    // Sixty explicit steps of 1/60 s fall 10 · (1 + 2 + … + 60) / 3600 units.
    EXPECT_NEAR(q.position.y, 4 - 10 * (60 * 61 / 2) / 3600.0f, 0.01f);
    EXPECT_NEAR(q.position.x, 3, 1e-4f);
}

TEST_F(ParticleSystemTest, ConeEmitsAlongTheEmittersUpAxisWithinItsAngle) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 0;
    p->shape = ParticleEmitShape::Cone;
    p->shapeAngle = 20;
    p->startSpeed = {2, 4};
    // The cone's axis now lies along +x, so the angle atan2 gives below is directly the deviation
    // from the axis.
    p->transform().SetEulerAngles({0, 0, -90});  // up turned to the right
    p->Emit(200);
    for (const Particle& q : p->particles()) {
        const float speed = q.velocity.magnitude();
        ASSERT_GE(speed, 2 - 1e-4f);
        ASSERT_LE(speed, 4 + 1e-4f);
        const float degrees = std::atan2(q.velocity.y, q.velocity.x) * Mathf::Rad2Deg;
        ASSERT_LE(std::abs(degrees), 20.01f) << degrees;
    }
}

TEST_F(ParticleSystemTest, StartValuesComeFromTheRangesAndRepeatWithTheSeed) {
    ParticleSystem* p = MakeSystem();
    p->rateOverTime = 0;
    p->startSize = {0.5f, 1.5f};
    p->startColor = {1, 0, 0, 1};
    // Blending from red to blue by t gives r = 1 - t and b = t, so the two add up to 1 for every
    // particle.
    p->startColorMax = Color{0, 0, 1, 1};
    // Each run clears the system and sets the seed before Play, so a run does not depend on the
    // one before it.
    auto run = [&](std::uint32_t seed) {
        p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        p->randomSeed = seed;
        p->Play();
        p->Emit(50);
        return p->particles();
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 50u);
    bool anyDifferent = false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly: the same seed has to repeat the same values, not merely close ones.
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        // One differing size is enough, since two seeds may happen to agree on single particles.
        anyDifferent |= a[i].size != c[i].size;
        EXPECT_GE(a[i].size, 0.5f);
        EXPECT_LE(a[i].size, 1.5f);
        EXPECT_NEAR(a[i].color.r + a[i].color.b, 1, 1e-5f) << "between the two start colours";
    }
    EXPECT_TRUE(anyDifferent) << "another seed gives other values";
}

// Listens on the particle system's object.
class HitLog : public Behaviour, public ParticleCollisionListener {
  public:
    std::vector<std::pair<std::string, Vector3>> hits;
    void OnParticleCollision(GameObject& other, Vector3 point) override {
        // Stores the name as a string of its own, so an entry does not depend on the object that
        // was hit.
        hits.emplace_back(other.name, point);
    }
};

// Replaces the physics scene by a floor that is pure arithmetic, so hits can be predicted and
// queries counted.
class ParticleCollisionTest : public ParticleSystemTest {
  protected:
    GameObject* ground = nullptr;
    void SetUp() override {
        ground = GameObject::Create("Ground");
        // A floor at y = 0 on layer 4.
        ParticleSystem::SetCollisionQuery(
            [this](Vector3 from, Vector3 to, int mask) -> std::optional<ParticleHit> {
                // Counted before the mask is looked at, so a query that finds nothing still shows
                // up.
                ++queries;
                // Only a downward crossing counts: from on or above the floor to below it. That
                // also keeps the divisor in the next line above zero.
                if (!(mask & (1 << 4)) || from.y < 0 || to.y >= 0) return std::nullopt;
                // The share of the step done when y reaches 0: from 0.1 to -0.3 it is 0.1 / 0.4 =
                // 0.25.
                const float t = from.y / (from.y - to.y);
                return ParticleHit{from + (to - from) * t, {0, 1, 0}, ground};
            });
    }
    // The hook is static and its lambda holds this fixture, so it must be reset before the fixture
    // goes away.
    void TearDown() override { ParticleSystem::SetCollisionQuery(nullptr); }
    int queries = 0;
};

TEST_F(ParticleCollisionTest, HitsBounceAndReachListenersOnTheSystemsObject) {
    ParticleSystem* p = MakeSystem({0, 1, 0});
    p->rateOverTime = 0;
    p->startSpeed = 0;
    p->gravity = {0, -20, 0};
    p->collision = true;
    p->bounce = 0.5f;
    auto* log = p->gameObject()->AddComponent<HitLog>();
    p->Emit(1);
    // The fall of 1 unit takes 19 frames and ends at a speed of about 6.3. Half of that sends the
    // particle up, and at frame 24 it is still rising, before a second hit could happen.
    Seconds(0.4f);
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].first, "Ground");
    EXPECT_NEAR(log->hits[0].second.y, 0, 1e-4f);
    const Particle& q = p->particles()[0];
    EXPECT_GT(q.velocity.y, 0) << "bounced back up";
    EXPECT_GE(q.position.y, 0);
}

TEST_F(ParticleCollisionTest, LifetimeLossOfOneKillsOnImpact) {
    ParticleSystem* p = MakeSystem({0, 1, 0});
    p->rateOverTime = 0;
    p->startSpeed = 0;
    p->gravity = {0, -20, 0};
    p->collision = true;
    // A loss of 1 takes the whole lifetime, so the first hit is also the last.
    p->lifetimeLoss = 1;
    p->Emit(5);
    std::vector<ParticleCollisionEvent> events;
    int reported = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // Asked once per frame and added up: the events are those of the latest step, so a total
        // of 5 means each particle was reported once.
        reported += p->GetCollisionEvents(ground, events);
    }
    EXPECT_EQ(reported, 5);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleCollisionTest, NoQueriesWithoutCollisionOrOutsideTheMask) {
    ParticleSystem* p = MakeSystem({0, 1, 0});
    p->rateOverTime = 0;
    p->gravity = {0, -20, 0};
    p->Emit(3);
    Seconds(0.5f);
    EXPECT_EQ(queries, 0) << "collision is off by default";
    p->collision = true;
    // Every layer except the floor's.
    p->collidesWith = ~(1 << 4);
    // Removes the first three, which fell without collision and are already below the floor.
    p->Clear();
    p->Emit(3);
    Seconds(0.5f);
    // The system still asks; the mask goes to the hook, which turns the hit down.
    EXPECT_GT(queries, 0);
    std::vector<ParticleCollisionEvent> events;
    EXPECT_EQ(p->GetCollisionEvents(nullptr, events), 0) << "the floor's layer is masked out";
}

TEST_F(ParticleSystemTest, ByDefaultParticlesHitTheCollidersOfThePhysicsScene) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    // One unit high and centred at y = -0.5, so its top is at y = 0.
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 4});
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 1, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    // Spans y = 0.75 to 1.25, between the emitter at 3 and the floor, so every particle has to
    // pass through it.
    trigger->SetSize({40, 0.5f, 4});
    trigger->SetIsTrigger(true);

    ParticleSystem* p = MakeSystem({0, 3, 0});
    p->rateOverTime = 0;
    p->startSpeed = 0;
    p->gravity = {0, -20, 0};
    p->collision = true;
    p->lifetimeLoss = 1;
    auto* log = p->gameObject()->AddComponent<HitLog>();
    p->Emit(4);
    // Falling 3 units takes 33 frames, well inside the 60 that run here.
    Seconds(1);
    ASSERT_EQ(log->hits.size(), 4u) << "triggers are no surface; the floor is";
    for (const auto& [name, point] : log->hits) {
        EXPECT_EQ(name, "Floor");
        EXPECT_NEAR(point.y, 0, 1e-3f);
    }
    EXPECT_EQ(p->particleCount(), 0);
}

// Droplets thrown up from just above a ground of one long segment, as blood is, come down on its
// surface, never through it.
TEST_F(ParticleSystemTest, DropletsThrownUpOffAGroundChainLandOnItsSurface) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<ChainCollider>()->SetPoints({{-80, 0}, {420, 0}});
    // Starts only 0.05 above the ground, so droplets rise and cross the surface only on their way
    // down.
    ParticleSystem* p = MakeSystem({3, 0.05f, 0});
    p->rateOverTime = 0;
    p->shape = ParticleEmitShape::Cone;
    p->shapeAngle = 70;
    p->shapeRadius = 0.1f;
    p->startSpeed = MinMax{4, 10};
    p->startLifetime = MinMax{0.5f, 0.9f};
    p->gravity = {0, -30, 0};
    p->collision = true;
    p->lifetimeLoss = 1;
    p->bounce = 0;
    auto* log = p->gameObject()->AddComponent<HitLog>();
    p->Emit(40);
    float lowest = 1;
    // Sixty frames outlast the longest lifetime of 0.9 s, or 54 frames, so no droplet is still in
    // flight at the end.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // Looks at the living droplets after every frame, so one that slips below the ground is
        // caught even if it dies later.
        for (const Particle& q : p->particles()) lowest = std::min(lowest, q.position.y);
    }
    EXPECT_GE(lowest, 0.0f);
    // One hit per droplet: with a loss of 1 none survives to hit again, and none may expire in the
    // air.
    EXPECT_EQ(log->hits.size(), 40u);
    for (const auto& [name, point] : log->hits) {
        EXPECT_EQ(name, "Ground");
        EXPECT_NEAR(point.y, 0, 1e-3f);
    }
    EXPECT_EQ(p->particleCount(), 0);
}

}  // namespace
}  // namespace crashlab
