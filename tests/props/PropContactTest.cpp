// The props' contact rules played through the physics layer with the shipped prop templates: the
// saw's cut of the first doll part it touches, the glove's one punch until it is re-armed, the
// bouncer's throw, arrows and blades sticking or blowing up, an arrow setting off a crate, the
// meteor shower's rhythm, the turret's volley and the piston's pause and resume.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gameplay/GameComponents.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateRef.h"
#include "props/Arrow.h"
#include "props/BounceWhenHit.h"
#include "props/Boxing.h"
#include "props/ExplodingBlade.h"
#include "props/Explosive.h"
#include "props/MeteorShower.h"
#include "props/Piston.h"
#include "props/PropSupport.h"
#include "props/TNT.h"
#include "props/Turret.h"
#include "ragdoll/DollFixture.h"

namespace crashlab::testing {
namespace {

class PropContactTest : public DollTest {
  protected:
    TemplateLibrary shipped{std::filesystem::path(CRASHLAB_CONTENT)};

    void SetUp() override {
        DollTest::SetUp();
        RegisterGameComponents();
    }

    GameObject* Spawn(const std::string& name, Vector3 at, float degrees = 0) {
        GameObject* go =
            Instantiate(TemplateRef(name, &shipped), at, Quaternion::Euler(0, 0, degrees));
        EXPECT_NE(go, nullptr) << name << ": " << shipped.ErrorOf(name);
        return go;
    }

    // A doll part on its own: a weightless box body that counts as a part for the props.
    static Rigidbody* LonePart(Vector3 at, float mass, Vector3 velocity = {}) {
        GameObject* go = GameObject::Create("Part");
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>();
        go->AddComponent<DollPart>();
        body->SetVelocity(velocity);
        return body;
    }
    static Rigidbody* FloatingBox(Vector3 at, float mass) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>();
        return body;
    }
    // A launched weightless doll with every part moving at `velocity`.
    Doll* MovingDoll(Vector3 at, Vector3 velocity, int32_t minDamage) {
        Doll* doll = MakeDoll(at, [&](Doll& d) { d.minDamage = minDamage; });
        Frame();
        Launch(doll);
        Weightless(doll);
        for (auto& [name, part] : doll->parts) part->rigidbody->SetVelocity(velocity);
        return doll;
    }
    struct Hit {
        std::string part;
        int32_t damage;
        float multi;
    };
    static void RecordHits(Doll* doll, std::vector<Hit>& hits) {
        for (auto& [name, part] : doll->parts)
            part->OnHit += [&hits](int32_t damage, DollPart* p) {
                hits.push_back({p->gameObject()->name, damage, p->partDamageMulti});
            };
    }
};

TEST_F(PropContactTest, SawCutsTheFirstPartItTouchesBySpeedAndMinimum) {
    // The saw's edge tops out at y = 4.9; the left foot comes down on it first.
    struct Case {
        float fall;
        int32_t minDamage;
        int32_t damage;  // round(fall × 0.75 + minDamage), halves to even
    };
    for (const Case& c : {Case{6, 10, 14}, Case{9, 10, 17}, Case{10, 3, 10}, Case{7, 20, 25}}) {
        SCOPED_TRACE(c.fall);
        GameObject* saw = Spawn("props/saw", {0, 0, 0});
        Doll* doll = MovingDoll({0.15f, 4.75f, 0}, {0, -c.fall, 0}, c.minDamage);
        std::vector<Hit> hits;
        RecordHits(doll, hits);
        for (int i = 0; i < 30 && hits.empty(); ++i) Frame();
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].part, "LeftFoot");
        EXPECT_FLOAT_EQ(hits[0].multi, 0.75f);
        EXPECT_EQ(hits[0].damage, c.damage);
        Destroy(doll->gameObject());
        Destroy(saw);
        Frame();
    }
}

TEST_F(PropContactTest, GlovePunchesTheFirstPartOnceUntilReArmed) {
    GameObject* go = Spawn("props/boxing", {0, 0, 0});
    auto* glove = go->GetComponent<Boxing>();
    ASSERT_NE(glove, nullptr);
    // The box's face is at x = -2.3; a 20 kg part drifts into it at the glove's height.
    Rigidbody* part = LonePart({-3.5f, 2.6f, 0}, 20, {4, 0, 0});
    const auto punchedAway = [&] {
        // 260 away from the prop's origin on 20 kg: 13 units a second.
        const Vector3 away = SafeNormalized(part->position());
        EXPECT_NEAR(part->velocity().magnitude(), 13, 0.5);
        EXPECT_NEAR(part->velocity().x, 13 * away.x, 0.6);
        EXPECT_NEAR(part->velocity().y, 13 * away.y, 0.6);
    };
    Frames(20);
    EXPECT_FALSE(glove->canActive);
    punchedAway();
    // Back into the box: no second punch, the part just stops against it.
    part->transform().SetPosition({-3.5f, 2.6f, 0});
    part->SetVelocity({4, 0, 0});
    Frames(20);
    EXPECT_LT(part->velocity().magnitude(), 1.5f);
    glove->ResetBoxing();
    EXPECT_TRUE(glove->canActive);
    part->transform().SetPosition({-3.5f, 2.6f, 0});
    part->SetVelocity({4, 0, 0});
    Frames(20);
    punchedAway();
}

TEST_F(PropContactTest, BouncerThrowsAPartAwayFromTheContactPoint) {
    struct Case {
        float force;
        float mass;
        float speed;  // force / mass
    };
    for (const Case& c : {Case{220, 10, 22}, Case{220, 40, 5.5f}, Case{90, 6, 15}}) {
        SCOPED_TRACE(c.mass);
        GameObject* go = Spawn("props/bouncer", {0, 0, 0});
        go->GetComponent<BounceWhenHit>()->force = c.force;
        // The ball's centre is at (0, 2.4); the part comes in level with it from the right.
        Rigidbody* part = LonePart({2.2f, 2.4f, 0}, c.mass, {-3, 0, 0});
        Frames(20);
        EXPECT_NEAR(part->velocity().x, c.speed, 0.1f * c.speed + 0.3f);
        EXPECT_NEAR(part->velocity().y, 0, 0.3f);
        Destroy(go);
        Destroy(part->gameObject());
        Frame();
    }
}

TEST_F(PropContactTest, ProjectilesStickInBodiesAndWallsOrBlowUp) {
    enum class Target { Wall, Box };
    struct Case {
        const char* projectile;
        Target target;
        bool stuck;       // joined to what it hit
        float boxSpeed;   // the hit box's speed after the hit (mass 10)
        bool goneAtOnce;  // blew up on the hit
        bool goneLater;   // blew up a second after the hit
    };
    for (const Case& c : {Case{"props/arrow", Target::Wall, true, 0, false, false},
                          Case{"props/arrow", Target::Box, true, 30, false, false},
                          Case{"props/blade", Target::Wall, false, 0, true, true},
                          Case{"props/blade", Target::Box, true, 20, false, true}}) {
        SCOPED_TRACE(std::string(c.projectile) + (c.target == Target::Wall ? " wall" : " box"));
        GameObject* target = nullptr;
        Rigidbody* box = nullptr;
        if (c.target == Target::Wall) {
            target = GameObject::Create("Wall");
            target->transform().SetPosition({6, 0, 0});
            target->AddComponent<BoxCollider>()->SetSize({1, 6, 2});
        } else {
            box = FloatingBox({6, 0, 0}, 10);
            target = box->gameObject();
        }
        GameObject* shot = Spawn(c.projectile, {0, 0, 0});
        const Ref<GameObject> alive(shot);
        if (auto* arrow = shot->GetComponent<Arrow>()) arrow->shoot();
        if (auto* blade = shot->GetComponent<ExplodingBlade>()) blade->shoot();
        Frames(30);  // half a second: hit long ago
        ASSERT_TRUE(alive);
        EXPECT_EQ(!shot->activeSelf(), c.goneAtOnce);
        auto* joint = shot->GetComponent<FixedJoint>();
        EXPECT_EQ(joint != nullptr, c.stuck);
        if (joint) EXPECT_EQ(joint->connectedBody(), box);
        if (c.stuck) {
            EXPECT_FALSE(shot->GetComponent<Rigidbody>()->isKinematic());
            EXPECT_FALSE(shot->GetComponent<Collider>()->isTrigger());
        }
        if (box) EXPECT_NEAR(box->velocity().x, c.boxSpeed, 0.25f * c.boxSpeed);
        Frames(30);  // a second from the shot, 0.8 s from the hit
        EXPECT_EQ(!shot->activeSelf(), c.goneAtOnce);
        Frames(24);  // 1.2 s from the hit
        EXPECT_EQ(!shot->activeSelf(), c.goneLater);
        if (c.target == Target::Wall && c.stuck)  // fixed in the world, not fallen
            EXPECT_NEAR(shot->transform().position().y, 0, 0.05f);
        Destroy(shot);
        Destroy(target);
        Frame();
    }
}

TEST_F(PropContactTest, ArrowStuckInAPartDamagesItBySpeed) {
    Doll* doll = MovingDoll({0, 0, 0}, {}, 10);
    std::vector<Hit> hits;
    RecordHits(doll, hits);
    // Straight at the left foot (its box centre at y = 0.4), speed 45.
    GameObject* shot = Spawn("props/arrow", {-6, 0.4f, 0});
    shot->GetComponent<Arrow>()->shoot();
    Frames(20);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].part, "LeftFoot");
    EXPECT_EQ(hits[0].damage, 33);  // 45 × 0.75 = 33.75, truncated
    EXPECT_FALSE(shot->GetComponent<Arrow>()->flying);
}

TEST_F(PropContactTest, ArrowSetsOffACrateAndIsGone) {
    GameObject* crate = Spawn("props/tnt", {6, -1, 0});
    crate->GetComponent<TNT>()->StartSimulate();
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    Rigidbody* near = FloatingBox({6, 5, 0}, 6);  // 6 above the crate, within its 9
    GameObject* shot = Spawn("props/arrow", {0, 0, 0});
    const Ref<GameObject> arrow(shot);
    shot->GetComponent<Arrow>()->shoot();
    Frames(20);
    EXPECT_FALSE(arrow);
    EXPECT_FALSE(crate->activeSelf());
    // A fifth of 420 on 6 kg, straight up.
    EXPECT_NEAR(near->velocity().y, 420 * 0.2f / 6, 0.5f);
    EXPECT_NEAR(near->velocity().x, 0, 0.3f);
}

TEST_F(PropContactTest, MeteorShowerRainsFromASecondOnOnlyInARun) {
    GameObject* go = Spawn("props/meteor_shower", {0, 0, 0});
    ASSERT_NE(go, nullptr);
    std::set<Meteor*> seen;
    // Runs `n` frames; every meteor is checked in the frame it appears, before it falls far or
    // another's blast moves it: under the cloud (x within -14 to 14 of it), scaled 0.75 to 1.
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            for (Meteor* m : FindObjectsOfType<Meteor>(true)) {
                if (!seen.insert(m).second) continue;
                const Vector3 at = m->transform().position();
                EXPECT_NEAR(at.x, 0, 14.01f);
                EXPECT_NEAR(at.y, 36, 0.2f);
                const float s = m->transform().localScale().x;
                EXPECT_GE(s, 0.75f - 1e-4f);
                EXPECT_LE(s, 1.0f + 1e-4f);
            }
        }
        return seen.size();
    };
    EXPECT_EQ(frames(150), 0u);  // not in a run: the schedules tick, nothing falls
    Destroy(go);
    Frame();
    EXPECT_EQ(FindObjectsOfType<MeteorShower>(true).size(), 0u);

    Simulating();
    go = Spawn("props/meteor_shower", {0, 0, 0});
    EXPECT_EQ(frames(57), 0u);        // 0.95 s
    EXPECT_EQ(frames(6), 2u);         // 1.05 s: both schedules' first meteor
    EXPECT_EQ(frames(11), 2u);        // 1.23 s: no schedule repeats sooner than a quarter second
    EXPECT_GE(frames(33), 4u);        // 1.78 s: each repeated, none later than three quarters
    const size_t later = frames(90);  // 3.28 s: 4 to 10 per schedule
    EXPECT_GE(later, 2u * 4);
    EXPECT_LE(later, 2u * 10);
}

TEST_F(PropContactTest, TurretFiresTenArrowsAtItsDelayOncePerRun) {
    GameObject* go = Spawn("props/arrow_turret", {0, 0, 0});
    auto* turret = go->GetComponent<ArrowTurret>();
    ASSERT_NE(turret, nullptr);
    const auto arrows = [] { return FindObjectsOfType<Arrow>(true).size(); };
    turret->StopSimulate();
    Rigidbody* part = LonePart({-12, 2.2f, 0}, 5);  // level with the aimer, in the volume
    part->SetIsKinematic(true);
    Frames(10);
    EXPECT_EQ(arrows(), 0u);  // frozen turrets see nothing
    EXPECT_TRUE(turret->canAttack);

    turret->StartSimulate();
    part->transform().SetPosition({-12, 2.21f, 0});  // leave and come back
    Destroy(part->gameObject());
    Frame();
    part = LonePart({-12, 2.2f, 0}, 5);
    part->SetIsKinematic(true);
    Frames(2);
    EXPECT_EQ(arrows(), 1u);  // the first leaves at once
    EXPECT_FALSE(turret->canAttack);
    EXPECT_NEAR(turret->aimer->eulerAngles().z, 180, 0.5f);  // aimed left, at the part
    // Then one every 0.3 s: after 0.3 s × k (and a little), k + 1 arrows.
    for (int k = 1; k <= 9; ++k) {
        Frames(18);
        EXPECT_EQ(arrows(), static_cast<size_t>(k + 1)) << k;
    }
    Frames(60);
    EXPECT_EQ(arrows(), 10u);  // ten, and no more
    turret->ResetObject();
    EXPECT_EQ(turret->arrowCount, 10);
    EXPECT_NEAR(turret->aimer->localEulerAngles().z, 90, 1e-3);
}

TEST_F(PropContactTest, PistonPausedMidStrokeHoldsAndFinishesTheSameStroke) {
    GameObject* go = GameObject::Create("Piston");
    GameObject* head = GameObject::Create("Head", &go->transform());
    auto* mover = head->AddComponent<Rigidbody>();
    mover->SetIsKinematic(true);
    head->AddComponent<BoxCollider>();
    PistonVer2* piston = nullptr;
    {
        BuildScope scope;
        piston = go->AddComponent<PistonVer2>();
        piston->mover = mover;
        piston->amount = 3;
        piston->time = 0.5f;
        piston->delay = 0.25f;
        piston->SetSpeed(1);
    }
    // 0.5 / (1/3 + 1) is 22.5 steps of 1/60 s, a hair less in floats: 22.
    const float f = 1.0f / 60;
    EXPECT_NEAR(piston->StrokeTime(f), 22 * f, 1e-6);
    const auto depth = [&] { return -head->transform().position().y; };
    int moving = 0;
    float last = depth();
    const auto step = [&] {
        Frame();
        if (std::fabs(depth() - last) > 1e-5f) ++moving;
        last = depth();
    };
    while (moving < 8) step();
    piston->Pause();
    step();  // the move already asked for lands
    const int atPause = moving;
    const float held = depth();
    EXPECT_NEAR(held, 3.0f * static_cast<float>(atPause) / 22, 1e-3);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(moving, atPause);
    EXPECT_FLOAT_EQ(depth(), held);
    piston->Continue();
    while (depth() < 3 - 1e-4f) step();
    EXPECT_EQ(moving, 22);  // the rest of the same stroke, to the full 3
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(moving, 22);  // then it rests for its delay at the bottom
    EXPECT_NEAR(depth(), 3, 1e-4);
}

TEST_F(PropContactTest, FirstPistonTurnsAtTheTopAtOnceAndRestsOnlyItsDelayAtTheBottom) {
    GameObject* go = GameObject::Create("Piston");
    GameObject* head = GameObject::Create("Head", &go->transform());
    auto* mover = head->AddComponent<Rigidbody>();
    mover->SetIsKinematic(true);
    head->AddComponent<BoxCollider>();
    {
        BuildScope scope;
        auto* piston = go->AddComponent<Piston>();
        piston->mover = mover;
        piston->amount = 4;
        piston->time = 0.47f;
        piston->speedMultipli = 5;  // 4 / 0.47 × 1.5 a second: 18.8 steps of 1/60 s a stroke
        piston->delay = 0.25f;      // 15 steps
    }
    // Each frame is one physics step: v moving down, ^ up, . resting.
    std::string moves;
    float last = head->transform().position().y;
    for (int i = 0; i < 130; ++i) {
        Frame();
        const float y = head->transform().position().y;
        moves += y < last - 1e-5f ? 'v' : y > last + 1e-5f ? '^' : '.';
        last = y;
    }
    const size_t down = moves.find('v');
    ASSERT_NE(down, std::string::npos);
    // Down in 19 steps, at rest for the delay's 15 (the step waited after it lands on the last
    // of them), up in 19 and straight down again.
    const std::string cycle =
        std::string(19, 'v') + std::string(15, '.') + std::string(19, '^') + std::string(19, 'v');
    EXPECT_EQ(moves.substr(down, cycle.size()), cycle) << moves;
}

}  // namespace
}  // namespace crashlab::testing
