// The doll templates in content/templates/dolls: each one loads, has the fourteen named parts on
// the doll layer with thirteen hinges to their parents, stands about eight units tall, settles
// when dropped onto a ground without flying apart, and draws in its two colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Files.h"
#include "platform/Instantiate.h"
#include "platform/Joint.h"
#include "platform/Physics.h"
#include "platform/PhysicsContent.h"
#include "platform/PngCodec.h"
#include "platform/RenderContent.h"
#include "platform/RenderFixture.h"
#include "platform/Rigidbody.h"
#include "platform/SpriteRenderer.h"
#include "platform/TemplateLibrary.h"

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
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
    }
    void TearDown() override { Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false); }

    GameObject* Make(const char* name, Vector3 at = {}) {
        const Template* t = library.Get(name);
        EXPECT_TRUE(t) << library.ErrorOf(name);
        return t ? Instantiate(*t, at, Quaternion::identity()) : nullptr;
    }

    static std::vector<GameObject*> Parts(GameObject* doll) {
        std::vector<GameObject*> parts;
        for (int i = 0; i < doll->transform().childCount(); ++i)
            parts.push_back(doll->transform().GetChild(i)->gameObject());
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

    // Turns parts about their hinges by the given angles (degrees, counter-clockwise), carrying
    // the parts below along; the bodies are made kinematic so that the pose holds.
    static void Pose(GameObject* doll, const std::map<std::string, float>& angles) {
        std::map<std::string, Vector3> rest;
        std::map<std::string, float> turned;
        for (GameObject* part : Parts(doll)) {
            rest[part->name] = part->transform().localPosition();
            part->GetComponent<Rigidbody>()->SetIsKinematic(true);
        }
        // Parts are listed parents first.
        for (GameObject* part : Parts(doll)) {
            const std::string& parent = kParentOf.at(part->name);
            if (parent.empty()) continue;
            const float base = turned[parent];
            const auto own = angles.find(part->name);
            turned[part->name] = base + (own == angles.end() ? 0.0f : own->second);
            const Vector3 offset = rest[part->name] - rest[parent];
            const float r = base * 3.14159265f / 180;
            const Vector3 from = doll->transform().Find(parent)->localPosition();
            part->transform().SetLocalPosition(
                {from.x + offset.x * std::cos(r) - offset.y * std::sin(r),
                 from.y + offset.x * std::sin(r) + offset.y * std::cos(r), 0});
            part->transform().SetLocalRotation(Quaternion::Euler({0, 0, turned[part->name]}));
        }
    }

    static void MakeGround() {
        GameObject* ground = GameObject::Create("Ground");
        auto* chain = ground->AddComponent<ChainCollider>();
        chain->SetPoints({{-400, 0}, {400, 0}});
    }
};

TEST_F(DollTemplateTest, EachDollHasTheNamedPartsHingedToTheirParents) {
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
            auto* hinge = part->GetComponent<HingeJoint>();
            if (parent->second.empty()) {
                EXPECT_FALSE(hinge);
                continue;
            }
            ASSERT_TRUE(hinge);
            ++hinges;
            ASSERT_TRUE(hinge->connectedBody());
            EXPECT_EQ(hinge->connectedBody()->gameObject()->name, parent->second);
            EXPECT_TRUE(hinge->useLimits());
            EXPECT_LT(hinge->limits().min, hinge->limits().max);
            // The third child is where a severed part bleeds from.
            ASSERT_GE(part->transform().childCount(), 3);
            EXPECT_EQ(part->transform().GetChild(2)->gameObject()->name, "BleedPoint");
        }
        EXPECT_EQ(hinges, 13);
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
        Collider* head = doll->transform().Find("Head")->gameObject()->GetComponent<Collider>();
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
            doll->transform().SetRotation(Quaternion::Euler(0, 0, start.turn));
            doll->transform().SetPosition({x, start.turn == 0 ? 10.0f : 18.0f, 0});
            // Tip it so that it falls over rather than balancing on its feet.
            doll->transform().Find("Head")->gameObject()->GetComponent<Rigidbody>()->AddForce(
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
