// The follow camera: its zoom by distance, its stillness while time is stopped, and the smoothing
// step it moves with.
#include <gtest/gtest.h>

#include "cameras/IngameCamera.h"
#include "cameras/SmoothDamp.h"
#include "gameplay/RunFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "ragdoll/Doll.h"

namespace crashlab::testing {
namespace {

class IngameCameraTest : public RunTest {
  protected:
    IngameCamera* camera = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        StartScene();
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().SetPosition({0, 0, -10});
        go->AddComponent<Camera>()->orthographicSize = 10;
        camera = go->AddComponent<IngameCamera>();
        Frame();
        ASSERT_TRUE(gc->currentDoll);
        ASSERT_EQ(gc->iCamera.get(), camera);
    }
};

TEST_F(IngameCameraTest, ADollFarAheadAsksForTheWidestViewAndACentredOneForSevenTenths) {
    EXPECT_FLOAT_EQ(camera->_originOrtho, 10);
    Transform* spine = camera->dollTarget();
    ASSERT_TRUE(spine);
    // Pinned 100 units ahead of the camera, the doll asks for 10 × 21 × 0.7, limited to 40.
    camera->_time = 1000;  // so slow that the camera stays where it is for a step
    gc->currentDoll->FreezeDoll();
    const Vector3 at = spine->position();
    camera->transform().SetPosition({at.x - 100, at.y, -10});
    Frame();
    EXPECT_FLOAT_EQ(camera->_newOrtho, 40);
    camera->maxZoom = 1000;
    camera->transform().SetPosition({at.x - 100, at.y, -10});
    Frame();
    EXPECT_NEAR(camera->_newOrtho, 10 * 21 * 0.7f, 0.5f);
    // Centred, the view settles at 0.7 of its base size, and the camera on the spine.
    camera->_time = 0.1f;
    Frames(120);
    EXPECT_NEAR(camera->OrthoSize(), 7, 0.05f);
    EXPECT_NEAR(camera->transform().position().x, spine->position().x, 0.01f);
    EXPECT_NEAR(camera->transform().position().y, spine->position().y, 0.01f);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(IngameCameraTest, AtTimeScaleZeroTheCameraNeitherMovesNorShakes) {
    gc->currentDoll->FreezeDoll();
    camera->transform().SetPosition({-50, 20, -10});
    camera->Shake(5, 1);
    Time::SetTimeScale(0);
    const Vector3 before = camera->transform().position();
    const float size = camera->OrthoSize();
    Frames(30);
    EXPECT_EQ(camera->transform().position(), before);
    EXPECT_EQ(camera->OrthoSize(), size);
    Time::SetTimeScale(1);
    Frame();
    EXPECT_NE(camera->transform().position(), before);
}

TEST_F(IngameCameraTest, AShakeEndsAfterItsGameSecondsAndTheSlotViewLooksBelowTheSlot) {
    camera->Shake(0.5f, 2);
    EXPECT_EQ(camera->_shakeStrength, 2);
    Frames(35);
    EXPECT_EQ(camera->_shakeStrength, 0);
    camera->propsView = true;
    camera->ChooseProp({30, 12, 0});
    Frames(10);
    EXPECT_NEAR(camera->transform().position().x, 30, 0.01f);
    EXPECT_NEAR(camera->transform().position().y, 2, 0.01f);
    EXPECT_NEAR(camera->OrthoSize(), 50, 0.01f);
}

TEST_F(IngameCameraTest, ATallViewWidensToItsMinimumWidthAndAWideOneKeepsItsZoom) {
    gc->currentDoll->FreezeDoll();
    camera->minVisibleWidth = 20;
    struct Case {
        int width, height;
        float size;  // the settled view size with the doll centred
    } cases[] = {
        {1280, 720, 7},         // 16:9 at rest shows 24.9 units across: no change
        {720, 1280, 17.7778f},  // 20 across at 0.5625 wide per unit high
        {1000, 1000, 10},       // square: 20 across needs 10
        {1280, 720, 7},         // and back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        camera->cam->SetTargetSize(std::pair{c.width, c.height});
        Frames(120);
        EXPECT_NEAR(camera->OrthoSize(), c.size, 0.05f);
    }
    // Without a minimum a tall view keeps the zoom of a wide one.
    camera->minVisibleWidth = 0;
    camera->cam->SetTargetSize(std::pair{720, 1280});
    Frames(120);
    EXPECT_NEAR(camera->OrthoSize(), 7, 0.05f);
    // The prop views keep the minimum too.
    camera->minVisibleWidth = 20;
    camera->propsView = true;
    camera->mapViewCamSize = 12;
    camera->DonePlaceProp();
    Frames(10);
    EXPECT_NEAR(camera->OrthoSize(), 17.7778f, 0.05f);
}

TEST(SmoothDampTest, ApproachesWithoutOvershootAndRespectsTheSpeedLimit) {
    float v = 0;
    float x = 0;
    // The first two steps of the critically damped curve towards 10 (smoothing 0.1 s, 60 Hz).
    x = SmoothDamp(x, 10, v, 0.1f, INFINITY, 1 / 60.0f);
    EXPECT_NEAR(x, 0.444592f, 1e-4f);
    EXPECT_NEAR(v, 47.7770f, 1e-3f);
    x = SmoothDamp(x, 10, v, 0.1f, INFINITY, 1 / 60.0f);
    EXPECT_NEAR(x, 1.440079f, 1e-4f);
    EXPECT_NEAR(v, 68.4794f, 1e-3f);
    v = 0;
    x = 0;
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 10, v, 0.1f, INFINITY, 1 / 60.0f);
        ASSERT_LE(x, 10);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    v = 0;
    // A smoothing time of 0 is raised to 0.0001, and one step moves at most speed × that time.
    EXPECT_NEAR(SmoothDamp(0, 1000, v, 0.0f, 1000, 0.02f), 0.1f, 1e-4f);
}

}  // namespace
}  // namespace crashlab::testing
