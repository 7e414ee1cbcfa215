// Ground surfaces: dust only for hard hits of dust-raising bodies (with the truncated impact and
// the stricter test for staying contacts), and the player's ground colour.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "levels/CustomizeManager.h"
#include "levels/Ground.h"
#include "levels/GroundDetector.h"
#include "levels/ICanShowDust.h"
#include "levels/ParticleService.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab::testing {
namespace {

// A doll or vehicle part as far as the ground cares.
class DustyPart : public GroundDetector, public ICanShowDust {};

// Records where dust was asked for.
class DustLog : public ParticleService {
  public:
    // Positions in the order the ground asked for them. The table test clears the list before
    // every case, so its size speaks for one case alone.
    std::vector<Vector3> dust;
    void showParticle(const TemplateRef&, Vector3, Vector3, Transform*, float) override {}
    void showBloodParticle(Vector3) override {}
    // The one override that records. If the ground asked for some other effect, the log would stay
    // empty and a case that expects a puff would fail.
    void showDustParticle(Vector3 position) override { dust.push_back(position); }
    void showGearParticle(Vector3) override {}
    void showMeteorParticle(Vector3) override {}
    void showExplodeParticle(Vector3) override {}
    void showExplodePumpkinParticle(Vector3) override {}
    void showExplodeSmallParticle(Vector3) override {}
    void showExplodeStarParticle(Vector3) override {}
    void showLightningParticle(Vector3) override {}
    void ResetParticles() override {}
};

class GroundTest : public PhysicsTest {
  protected:
    DustLog* particles = nullptr;

    // The service has to exist before the ground's first frame, because that is when the ground
    // takes it.
    void SetUp() override { particles = GameObject::Create("Particles")->AddComponent<DustLog>(); }

    // A 10-thick static slab with Ground whose top face is at y = 0.
    crashlab::Ground* Floor() {
        GameObject* floor = GameObject::Create("Floor");
        // A centre at -5 and a height of 10 put the top face at -5 + 10 / 2 = 0, so heights in the
        // tests are measured from the surface.
        floor->transform().SetPosition({0, -5, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 10, 1});
        return floor->AddComponent<crashlab::Ground>();
    }
    // The detector type decides whether the part can raise dust: the default carries ICanShowDust,
    // while Part<GroundDetector> builds the same box without it.
    template <class Detector = DustyPart>
    GameObject* Part(const std::string& name, Vector3 position, Vector3 velocity = {}) {
        GameObject* go = Box(name, position);
        go->AddComponent<Detector>();
        Body(go)->SetVelocity(velocity);
        return go;
    }
};

TEST_F(GroundTest, DustNeedsTheTruncatedImpactToReachTheThresholdAndMoreForStayingContacts) {
    crashlab::Ground* ground = Floor();
    GameObject* dusty = Part("Dusty", {0, 20, 0});
    GameObject* plain = Part<GroundDetector>("Plain", {5, 20, 0});
    GameObject* bodiless = GameObject::Create("Bodiless");
    bodiless->AddComponent<DustyPart>();
    // Without gravity the two boxes hover at y = 20 and never reach the floor, so the hits the
    // ground sees are the handmade ones below.
    for (GameObject* go : {dusty, plain}) Body(go)->SetUseGravity(false);
    Frame();  // the ground takes the particle service

    struct Case {
        bool stay;
        GameObject* other;
        Vector3 relative;
        Vector3 bodyVelocity;
        bool dust;
    };
    // The impact is the length of the relative velocity plus that of the body's own velocity, cut
    // to a whole number. So 39 + 26 = 65 raises dust on entering, while 64 + 0.5 = 64.5 is cut to
    // 64 and does not.
    const Case cases[] = {
        {false, dusty, {0, 64.9f, 0}, {}, false},  // truncated to 64
        {false, dusty, {0, 65, 0}, {}, true},
        {false, dusty, {-39, 0, 0}, {0, -26, 0}, true},  // both lengths add up to 65
        {false, dusty, {0, 64, 0}, {0.5f, 0, 0}, false},
        {true, dusty, {0, 81.9f, 0}, {}, false},  // 81 is below 65 x 1.25 = 81.25
        {true, dusty, {0, 82, 0}, {}, true},
        {false, plain, {0, 500, 0}, {}, false},     // no ICanShowDust
        {false, bodiless, {0, 500, 0}, {}, false},  // no body
    };
    for (const Case& c : cases) {
        particles->dust.clear();
        Rigidbody* body = c.other->GetComponent<Rigidbody>();
        // Set for each case that has a body, even to zero, because a velocity left over from the
        // case before would count towards the impact.
        if (body) body->SetVelocity(c.bodyVelocity);
        Collision hit;
        hit.collider = c.other->GetComponent<Collider>();
        hit.rigidbody = body;
        hit.gameObject = c.other;
        hit.relativeVelocity = c.relative;
        // The contact lies at x = 3 while the boxes stand at x = 0 and x = 5, so the position
        // check below can tell the contact point from a body's centre.
        hit.contacts.push_back({{3, 0, 0}, {0, 1, 0}, nullptr, nullptr, 0});
        if (c.stay)
            ground->OnCollisionStay(hit);
        else
            ground->OnCollisionEnter(hit);
        // This has to be an ASSERT: the next check reads dust[0], which must not happen on an
        // empty list.
        ASSERT_EQ(particles->dust.size(), c.dust ? 1u : 0u)
            << c.other->name << " " << c.relative.magnitude() << (c.stay ? " stay" : " enter");
        if (c.dust) {
            EXPECT_EQ(particles->dust[0], (Vector3{3, 0, 0})) << "at the first contact";
        }
    }
}

TEST_F(GroundTest, HardLandingsOfDustyBodiesRaiseOnePuffWhereTheyLand) {
    Floor();
    // All three parts stand 10 apart so they cannot touch one another. The two fast ones hit at 70
    // or so, above the threshold of 65, and differ just in ICanShowDust; the third falls from
    // rest.
    Part("Fast", {0, 1, 0}, {0, -70, 0});
    Part<GroundDetector>("FastButPlain", {10, 1, 0}, {0, -70, 0});
    Part("Gentle", {20, 3, 0});
    // The steps go on long after the landing, so a count of one also shows that a body lying on
    // the ground adds no further puffs.
    Steps(120);
    ASSERT_EQ(particles->dust.size(), 1u);
    EXPECT_NEAR(particles->dust[0].x, 0, 0.6f);
    EXPECT_NEAR(particles->dust[0].y, 0, 0.6f);
}

TEST_F(GroundTest, TheParticleServiceIsTakenAtTheFirstFrame) {
    // The floor has to live through its first frame with no service present, so the one from SetUp
    // goes before the floor is built.
    Destroy(particles->gameObject());
    Frame();
    Floor();
    Frame();
    particles = GameObject::Create("LateParticles")->AddComponent<DustLog>();
    // The same drop raises a puff in the test above, so an empty log here means the late service
    // was not picked up.
    Part("Fast", {0, 1, 0}, {0, -70, 0});
    Steps(30);
    EXPECT_TRUE(particles->dust.empty());
}

class GroundColorTest : public GroundTest {
  protected:
    // As a member this is destroyed after TearDown has run, so the settings store has let go of
    // the file by then.
    ScratchDir dir;
    const std::vector<GroundColor> samples = {
        {0, Color::FromRGBA8(0x6B, 0x8F, 0x4E)},
        {1, Color::FromRGBA8(0x7A, 0x5A, 0x3C)},
        {2, Color::FromRGBA8(0x9A, 0xA3, 0xAD)},
    };
    // None of the samples has this colour, so a ground that was left alone cannot be mistaken for
    // a painted one.
    const Color drawn = Color::FromRGBA8(0xFF, 0x00, 0xFF);

    void SetUp() override {
        GroundTest::SetUp();
        SettingsStore::UseSharedFile(dir / "settings.db");
        CustomizeManager::SetGroundColorSamples(samples);
        // Index 1 rather than 0, so that a ground which simply took the first sample would fail
        // the test.
        SettingsStore::Shared().SetInt(CustomizeManager::kGroundColorKey, 1);
    }
    // The samples and the shared store are static and outlive the fixture; without this the next
    // test would inherit them.
    void TearDown() override {
        CustomizeManager::SetGroundColorSamples({});
        SettingsStore::UseSharedFile(std::nullopt);
    }
    crashlab::Ground* PaintedFloor(bool updateColor = true) {
        crashlab::Ground* ground = Floor();
        // The flag and the renderer are both set up before any frame runs, so the ground finds
        // them at its first one.
        ground->isUpdateColor = updateColor;
        ground->gameObject()->AddComponent<SpriteRenderer>()->color = drawn;
        return ground;
    }
    static Color ColorOf(crashlab::Ground* g) { return g->GetComponent<SpriteRenderer>()->color; }
};

TEST_F(GroundColorTest, GroundsTakeTheChosenColourAndFollowItsChanges) {
    GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
    // Counted before the grounds exist, so the last check compares against whatever listeners were
    // already there.
    const size_t listeners = CustomizeManager::onChangeGroundColor.Count();
    crashlab::Ground* ground = PaintedFloor();
    crashlab::Ground* fixed = PaintedFloor(false);
    Frame();
    EXPECT_EQ(ColorOf(ground), samples[1].color);
    EXPECT_EQ(ColorOf(fixed), drawn) << "isUpdateColor off";

    // Choosing a colour stores its index and notifies the grounds at once: no frame runs before
    // the checks.
    CustomizeManager::GroundColor(samples[2]);
    EXPECT_EQ(SettingsStore::Shared().GetInt(CustomizeManager::kGroundColorKey), 2);
    EXPECT_EQ(ColorOf(ground), samples[2].color);
    EXPECT_EQ(ColorOf(fixed), drawn);

    // A stored index the catalogue has no sample for leaves the colour alone.
    CustomizeManager::GroundColor({7, Color::black()});
    // The ground did not turn black either, so it looks the colour up by its index and does not
    // use the one passed in.
    EXPECT_EQ(ColorOf(ground), samples[2].color);

    Destroy(ground->gameObject());
    Destroy(fixed->gameObject());
    Frame();
    EXPECT_EQ(CustomizeManager::onChangeGroundColor.Count(), listeners) << "unsubscribed";
}

TEST_F(GroundColorTest, WithoutStoredPlayerDataGroundsKeepTheirColour) {
    crashlab::Ground* ground = PaintedFloor();
    // The ground decides about its colour and its subscription in this frame. Player data created
    // afterwards comes too late for it.
    Frame();
    EXPECT_EQ(ColorOf(ground), drawn);
    GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
    CustomizeManager::GroundColor(samples[2]);
    EXPECT_EQ(ColorOf(ground), drawn) << "it never subscribed";
}

}  // namespace
}  // namespace crashlab::testing
