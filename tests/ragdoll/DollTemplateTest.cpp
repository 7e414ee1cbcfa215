// The doll templates in content/templates/dolls: each one loads, has the fourteen named parts on
// the doll layer nested below the hip with thirteen hinges to their parents, carries its grip
// points, launch markers and sounds, stands about eight units tall, settles when dropped onto a
// ground without flying apart (still nested, as dynamic bodies), and draws in its two colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollAnima.h"
#include "ragdoll/DollPart.h"
#include "ragdoll/RagdollComponents.h"

namespace crashlab::testing {
namespace {

// Dolls keep their parts on this layer, and the layer does not collide with itself.
constexpr int kDollLayer = 8;

const char* const kDolls[] = {"dolls/doll0", "dolls/doll1", "dolls/doll2", "dolls/doll3"};

// Every part and the part its hinge hangs from ("" for the hip, which has no hinge).
const std::map<std::string, std::string> kParentOf = {{"Hip", ""},
                                                      {"Spine", "Hip"},
                                                      {"Chest", "Spine"},
                                                      {"Head", "Chest"},
                                                      {"LeftArm", "Chest"},
                                                      {"LeftHand", "LeftArm"},
                                                      {"RightArm", "Chest"},
                                                      {"RightHand", "RightArm"},
                                                      {"LeftLeg", "Hip"},
                                                      {"LeftKnee", "LeftLeg"},
                                                      {"LeftFoot", "LeftKnee"},
                                                      {"RightLeg", "Hip"},
                                                      {"RightKnee", "RightLeg"},
                                                      {"RightFoot", "RightKnee"}};

class DollTemplateTest : public RenderTest {
  protected:
    ComponentRegistry registry;
    TemplateLibrary library{Files::ContentFolder(), registry};

    void SetUp() override {
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterRagdollComponents(registry);
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
    }
    void TearDown() override { Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false); }

    GameObject* Make(const char* name, Vector3 at = {}) {
        const Template* t = library.Get(name);
        EXPECT_TRUE(t) << library.ErrorOf(name);
        return t ? Instantiate(*t, at, Quaternion::identity()) : nullptr;
    }

    // The parts in hierarchy order, parents first.
    static std::vector<GameObject*> Parts(GameObject* doll) {
        std::vector<GameObject*> parts;
        for (Rigidbody* body : doll->GetComponentsInChildren<Rigidbody>(true))
            parts.push_back(body->gameObject());
        return parts;
    }

    static Bounds ColliderBounds(GameObject* doll) {
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (Collider* c : doll->GetComponentsInChildren<Collider>()) {
            const Bounds b = c->bounds();
            lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0};
            hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0};
        }
        return Bounds::FromMinMax(lo, hi);
    }

    // Turns parts about their hinges by the given angles (degrees, counter-clockwise); the parts
    // below follow because they are nested. The bodies stay kinematic, so the pose holds.
    static void Pose(GameObject* doll, const std::map<std::string, float>& angles) {
        for (const auto& [name, angle] : angles)
            doll->transform().FindDeep(name)->SetLocalRotation(Quaternion::Euler({0, 0, angle}));
    }

    static void MakeGround() {
        GameObject* ground = GameObject::Create("Ground");
        auto* chain = ground->AddComponent<ChainCollider>();
        chain->SetPoints({{-400, 0}, {400, 0}});
    }
};

TEST_F(DollTemplateTest, EachDollHasTheNamedPartsNestedAndHingedToTheirParents) {
    for (const char* name : kDolls) {
        SCOPED_TRACE(name);
        GameObject* doll = Make(name);
        ASSERT_TRUE(doll);
        std::vector<GameObject*> parts = Parts(doll);
        ASSERT_EQ(parts.size(), kParentOf.size());
        int hinges = 0;
        for (GameObject* part : parts) {
            SCOPED_TRACE(part->name);
            auto parent = kParentOf.find(part->name);
            ASSERT_NE(parent, kParentOf.end()) << "unexpected part";
            EXPECT_EQ(part->layer, kDollLayer);
            EXPECT_TRUE(part->GetComponent<Rigidbody>());
            EXPECT_TRUE(part->GetComponent<Collider>());
            EXPECT_TRUE(part->GetComponent<Rigidbody>()->isKinematic()) << "posed until launch";
            // Children: the picture, the joint cap, the bleeding point, then the hidden bone.
            ASSERT_GE(part->transform().childCount(), 4);
            EXPECT_TRUE(
                part->transform().GetChild(0)->gameObject()->GetComponent<SpriteRenderer>());
            EXPECT_EQ(part->transform().GetChild(2)->gameObject()->name, "BleedPoint");
            GameObject* bone = part->transform().GetChild(3)->gameObject();
            EXPECT_NE(bone->name.find("bone"), std::string::npos);
            EXPECT_TRUE(bone->GetComponent<SpriteRenderer>());
            EXPECT_FALSE(bone->activeSelf());
            auto* hinge = part->GetComponent<HingeJoint>();
            if (parent->second.empty()) {
                EXPECT_EQ(part->transform().parent(), &doll->transform())
                    << "the hip is the root body";
                EXPECT_FALSE(hinge);
                continue;
            }
            // Nested below the part it hangs from, with its origin on the hinge.
            ASSERT_TRUE(part->transform().parent());
            EXPECT_EQ(part->transform().parent()->gameObject()->name, parent->second);
            EXPECT_EQ(part->transform().localRotation(), Quaternion::identity());
            ASSERT_TRUE(hinge);
            ++hinges;
            ASSERT_TRUE(hinge->connectedBody());
            EXPECT_EQ(hinge->connectedBody()->gameObject()->name, parent->second);
            EXPECT_TRUE(hinge->useLimits());
            EXPECT_LT(hinge->limits().min, hinge->limits().max);
            EXPECT_EQ(hinge->anchor(), Vector3::zero());
        }
        EXPECT_EQ(hinges, 13);
    }
}

// Each doll is its own catalogue item, holds a vehicle at both hands and feet, is pushed from
// behind its hip towards a point ahead and a little up, and has its voices and part sounds.
TEST_F(DollTemplateTest, EachDollIsACatalogueItemWithGripsLaunchMarkersAndSounds) {
    std::set<std::string> names;
    int32_t lastPrice = -1;
    for (int id = 0; id < static_cast<int>(std::size(kDolls)); ++id) {
        SCOPED_TRACE(kDolls[id]);
        GameObject* root = Make(kDolls[id]);
        ASSERT_TRUE(root);
        Doll* doll = root->GetComponent<Doll>();
        ASSERT_TRUE(doll);
        EXPECT_TRUE(root->GetComponent<DollAnima>());
        EXPECT_EQ(doll->id, id);
        EXPECT_TRUE(names.insert(doll->itemName).second)
            << "names key purchases: " << doll->itemName;
        EXPECT_GT(doll->price, lastPrice) << "dearer the further down the list";
        lastPrice = doll->price;
        EXPECT_EQ(doll->price == 0, id == 0);
        EXPECT_EQ(doll->playTime == 0, id == 0) << "the free doll needs no unlocking";
        EXPECT_GE(doll->bonusCoinEarn, 1.0f);
        EXPECT_FALSE(doll->isEventItem);

        EXPECT_GT(doll->minDamage, 0);
        EXPECT_GT(doll->partBreakForce, doll->minDamage);
        EXPECT_GT(doll->partJointBreakForce, doll->partBreakForce);
        EXPECT_GT(doll->pushForce, 0.0f);
        EXPECT_GT(doll->springForce, 0.0f);
        EXPECT_GT(doll->holderBreakForce, 0.0f);
        EXPECT_EQ(doll->groundLayer & (1 << kDollLayer), 0)
            << "the anti-tunnelling ray skips dolls";
        EXPECT_EQ(doll->bloodPrefab.name(), "effects/blood");
        EXPECT_EQ(doll->bloodTearPrefab.name(), "effects/blood_tear");
        EXPECT_TRUE(doll->bloodPrefab.Get());
        EXPECT_TRUE(doll->bloodTearPrefab.Get());

        std::set<std::string> gripped;
        for (const Ref<Transform>& holder : doll->Holders) {
            ASSERT_TRUE(holder);
            Transform* part = holder->parent();
            ASSERT_TRUE(part && part->gameObject()->GetComponent<Rigidbody>()) << "on a part";
            gripped.insert(part->gameObject()->name);
            Collider* collider = part->gameObject()->GetComponent<Collider>();
            const Vector3 p = holder->position();
            const Bounds b = collider->bounds();
            EXPECT_TRUE(p.x >= b.min().x - 0.05f && p.x <= b.max().x + 0.05f &&
                        p.y >= b.min().y - 0.05f && p.y <= b.max().y + 0.05f)
                << "the grip lies on its part";
        }
        EXPECT_EQ(gripped,
                  (std::set<std::string>{"LeftHand", "RightHand", "LeftFoot", "RightFoot"}));

        ASSERT_TRUE(doll->pushStart && doll->pushEnd);
        EXPECT_TRUE(doll->pushStart->activeSelf());
        EXPECT_TRUE(doll->pushStart->GetComponent<SpriteRenderer>()) << "a visible marker";
        const Vector3 start = doll->pushStart->transform().position();
        const Vector3 push = doll->pushEnd->transform().position() - start;
        const Vector3 hip = root->transform().FindDeep("Hip")->position();
        EXPECT_LT(start.x, hip.x) << "behind the hip";
        EXPECT_GT(push.x, 0.0f);
        EXPECT_GT(push.y, 0.0f);
        EXPECT_LT(push.y, push.x * 0.6f) << "ahead and a little up";
        int pushed = 0;
        for (Collider* c : Physics::OverlapSphere(start, 2))
            pushed += c->gameObject()->layer == kDollLayer;
        EXPECT_GE(pushed, 6) << "the push reaches the hip, the body and the upper limbs";

        ASSERT_TRUE(doll->scream && doll->ouch);
        EXPECT_NE(doll->scream.get(), doll->ouch.get());
        EXPECT_TRUE(doll->scream->loop());
        EXPECT_TRUE(doll->screamClip && doll->ouchClip);
        EXPECT_EQ(doll->scream->clip(), doll->screamClip);
        EXPECT_EQ(doll->ouch->clip(), doll->ouchClip);
        for (const auto& [name, part] : doll->parts) {
            EXPECT_TRUE(part->hitAudio && part->hitAudio->clip()) << name;
            EXPECT_TRUE(part->boneBreakAudio && part->boneBreakAudio->clip()) << name;
            EXPECT_NE(part->hitAudio.get(), part->boneBreakAudio.get()) << name;
            EXPECT_TRUE(part->boneSpite) << name;
        }
        EXPECT_EQ(doll->parts.size(), kParentOf.size());
    }
}

TEST_F(DollTemplateTest, EachDollIsAboutEightUnitsTallWithALargeHead) {
    for (const char* name : kDolls) {
        SCOPED_TRACE(name);
        GameObject* doll = Make(name);
        ASSERT_TRUE(doll);
        Frame();
        const float height = ColliderBounds(doll).size().y;
        EXPECT_NEAR(height, 8.0f, 0.6f);
        Collider* head = doll->transform().FindDeep("Head")->gameObject()->GetComponent<Collider>();
        ASSERT_TRUE(head);
        EXPECT_NEAR(head->bounds().size().y / height, 0.2f, 0.04f);
    }
}

TEST_F(DollTemplateTest, FarLimbsDrawBehindTheBodyAndNearLimbsInFront) {
    for (const char* name : kDolls) {
        SCOPED_TRACE(name);
        GameObject* doll = Make(name);
        ASSERT_TRUE(doll);
        for (GameObject* part : Parts(doll)) {
            const int expected = part->name.find("Left") != std::string::npos    ? 0
                                 : part->name.find("Right") != std::string::npos ? 10
                                 : part->name == "Head"                          ? 10
                                                                                 : 5;
            auto* sprite =
                part->transform().GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
            ASSERT_TRUE(sprite) << part->name;
            EXPECT_EQ(sprite->sortingOrder, expected) << part->name;
        }
    }
}

// Dropped from ten units, upright, head first or on its back, a doll comes to rest on the ground
// in one piece, in the picture plane, and then lies still (no jitter) for a whole second. A doll
// that lands on its head balances there a moment before it topples, so the run is 8 s long.
TEST_F(DollTemplateTest, EachDollDroppedOntoTheGroundSettlesInOnePiece) {
    MakeGround();
    struct Start {
        float turn;  // degrees about z
        float push;  // sideways impulse at the head
    };
    const Start starts[] = {{0, 40}, {180, 0}, {90, -20}};
    float x = -200;
    for (const Start& start : starts)
        for (const char* name : kDolls) {
            // Far apart so that the dolls do not land on each other.
            x += 30;
            GameObject* doll = Make(name, {x, 10, 0});
            ASSERT_TRUE(doll) << name;
            // The template's build is tested here, not its breaking: a head-first landing at
            // 19 m/s may tear the neck, as the game means it to (docs/content.md), so the joints
            // are made unbreakable, as editor play makes them. Released as a launch releases it:
            // the parts put side by side under the root and made dynamic.
            Doll* behaviour = doll->GetComponent<Doll>();
            behaviour->partJointBreakForce = 1000000;
            behaviour->StartSimulate(0, nullptr);
            doll->transform().SetRotation(Quaternion::Euler(0, 0, start.turn));
            doll->transform().SetPosition({x, start.turn == 0 ? 10.0f : 18.0f, 0});
            // Tip it so that it falls over rather than balancing on its feet.
            doll->transform().FindDeep("Head")->gameObject()->GetComponent<Rigidbody>()->AddForce(
                {start.push, 0, 0}, ForceMode::Impulse);
        }
    Frame();
    struct Anchor {
        GameObject* part;
        Rigidbody* partner;
        Vector3 onPartner;  // the hinge point in the partner's own frame
    };
    std::vector<Anchor> anchors;
    for (HingeJoint* hinge : FindObjectsOfType<HingeJoint>()) {
        Rigidbody* partner = hinge->connectedBody();
        ASSERT_TRUE(partner);
        anchors.push_back(
            {hinge->gameObject(), partner,
             partner->transform().InverseTransformPoint(hinge->transform().position())});
    }
    ASSERT_EQ(anchors.size(), 13 * std::size(kDolls) * std::size(starts));

    Frames(7 * 60);
    std::map<Rigidbody*, float> fastest;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
            fastest[body] = std::max(fastest[body], body->velocity().magnitude());
    }
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
        SCOPED_TRACE(body->gameObject()->name);
        const Vector3 p = body->transform().position();
        EXPECT_LT(fastest[body], 0.5f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 4.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
    for (const Anchor& a : anchors) {
        const Vector3 gap =
            a.partner->transform().TransformPoint(a.onPartner) - a.part->transform().position();
        EXPECT_LT(gap.magnitude(), 0.5f) << a.part->name;
    }
}

TEST_F(DollTemplateTest, DollDrawsInItsMainAndAlterColours) {
    UseCanvas(640, 720);
    MakeCamera({0, 4.5f, -10}, 5, Color(0.56f, 0.83f, 1.0f));
    GameObject* doll = Make("dolls/doll0");
    ASSERT_TRUE(doll);
    // A running pose, so that the far limbs show beside the near ones.
    Pose(doll, {{"Spine", -8},
                {"Chest", -6},
                {"Head", 8},
                {"LeftArm", 60},
                {"LeftHand", 70},
                {"RightArm", -40},
                {"RightHand", 60},
                {"LeftLeg", -25},
                {"LeftKnee", -60},
                {"LeftFoot", 10},
                {"RightLeg", 50},
                {"RightKnee", -30},
                {"RightFoot", 0}});
    const Picture picture = Draw();
    if (const char* path = std::getenv("CRASHLAB_DOLL_PICTURE")) {
        auto png = EncodePng(picture);
        ASSERT_TRUE(png);
        ASSERT_TRUE(Files::AtomicSave(
            path, std::span<const std::byte>(reinterpret_cast<const std::byte*>(png->data()),
                                             png->size())));
    }
    int main = 0, alter = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            main += Near(c, {0xF2, 0xC1, 0x4E, 255}, 6);
            alter += Near(c, {0xC9, 0x96, 0x2B, 255}, 6);
        }
    EXPECT_GT(main, 2000);
    EXPECT_GT(alter, 200);
}

}  // namespace
}  // namespace crashlab::testing
