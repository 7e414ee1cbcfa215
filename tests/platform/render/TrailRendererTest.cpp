// Trails: which positions they keep, for how long, and where they are drawn.
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace crashlab {
namespace {

using testing::RenderTest;

// Moves an object a known distance each frame and checks which points its trail records, drops and
// draws. MakeTrail sets a lifetime of 0.5 s and a spacing of 0.5 units, and the expected counts
// depend on both. Only the ribbon test needs a canvas and camera; the others read the stored
// points directly.
class TrailRendererTest : public RenderTest {
  protected:
    TrailRenderer* MakeTrail() {
        GameObject* go = GameObject::Create("Missile");
        auto* t = go->AddComponent<TrailRenderer>();
        t->time = 0.5f;
        t->minVertexDistance = 0.5f;
        return t;
    }
};

TEST_F(TrailRendererTest, KeepsAPointEachMinVertexDistanceForItsTime) {
    TrailRenderer* t = MakeTrail();
    // 0.1 units a frame: a point every five frames.
    for (int i = 0; i < 20; ++i) {
        t->transform().SetPosition({0.1f * i, 0, 0});
        Frame();
    }
    // The object went from 0 to 1.9, leaving points at 0, 0.5, 1 and 1.5 from frames 0, 5, 10 and
    // 15.
    ASSERT_EQ(t->positionCount(), 4);
    EXPECT_NEAR(t->GetPosition(0).x, 0, 1e-5f);
    EXPECT_NEAR(t->GetPosition(1).x, 0.5f, 1e-5f);
    // Standing still, the points age out after half a second.
    Frames(20);
    // The points are now 39, 34, 29 and 24 frames old, and the older two have expired.
    EXPECT_EQ(t->positionCount(), 2) << "the two points recorded in the last 0.5 s remain";
    Frames(15);
    EXPECT_EQ(t->positionCount(), 0);
}

TEST_F(TrailRendererTest, NotEmittingAddsNothingAndClearForgets) {
    TrailRenderer* t = MakeTrail();
    t->emitting = false;
    // Each step is twice the minimum distance, so only the switch can keep points from being
    // added.
    for (int i = 0; i < 10; ++i) {
        t->transform().SetPosition({1.0f * i, 0, 0});
        Frame();
    }
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = true;
    for (int i = 0; i < 3; ++i) {
        t->transform().SetPosition({1.0f * i, 0, 0});
        Frame();
    }
    EXPECT_EQ(t->positionCount(), 3);
    t->Clear();
    EXPECT_EQ(t->positionCount(), 0);
}

TEST_F(TrailRendererTest, DrawsARibbonAlongThePath) {
    UseCanvas(100, 100);
    MakeCamera({0, 0, -10}, 5);  // ten pixels per unit
    TrailRenderer* t = MakeTrail();
    // Long enough that the first points are still there when the picture is taken.
    t->time = 10;
    t->startWidth = t->endWidth = 1;
    t->colorGradient = ColorGradient::Constant({0, 1, 0, 1});
    for (int i = 0; i <= 8; ++i) {
        t->transform().SetPosition({-4 + 1.0f * i, 0, 0});
        Frame();
    }
    const Picture p = Draw();
    // The path from -4 to 4 covers columns 10 to 90, and the width of one unit covers rows 45 to
    // 55.
    for (int x : {15, 50, 80}) EXPECT_EQ(p.At(x, 50), (Rgba{0, 255, 0, 255})) << x;
    EXPECT_EQ(p.At(50, 40), (Rgba{0, 0, 0, 255})) << "one unit wide";
    EXPECT_EQ(p.At(5, 50), (Rgba{0, 0, 0, 255})) << "nothing before the first point";
}

}  // namespace
}  // namespace crashlab
