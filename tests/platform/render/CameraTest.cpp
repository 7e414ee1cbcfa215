// Cameras: what part of the world each kind shows, and screen/viewport/world conversions that
// undo each other at every target shape.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Screen.h"

namespace crashlab {
namespace {

using testing::RenderTest;

// Sets a canvas size, makes a camera through the render fixture and compares its conversions with
// positions worked out from the camera's place, size and field of view. Screen points count pixels
// from the bottom left and carry in z the depth in front of the camera, which is what lets a
// conversion be undone. The tests that loop over kTargets destroy their camera and run a frame at
// the end of each pass, before the next canvas is set. The label passed to ExpectNear tells apart
// the many checks made within one pass.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct Target {
    int width, height;
};
// 16:9, square thumbnails, 16:10, 21:9 and a portrait screen.
constexpr Target kTargets[] = {{1280, 720}, {400, 400}, {1920, 1200}, {2560, 1080}, {720, 1280}};

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenSizeFollowsTheTarget) {
    // Has to be read before UseCanvas, which makes the screen report the canvas size from then on.
    EXPECT_EQ(Screen::width(), 1280) << "without a target the screen is the logical size";
    EXPECT_EQ(Screen::height(), 720);
    UseCanvas(400, 300);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
    Camera* camera = MakeCamera();
    EXPECT_EQ(camera->pixelWidth(), 400);
    EXPECT_EQ(camera->pixelHeight(), 300);
    EXPECT_FLOAT_EQ(camera->aspect(), 400.0f / 300.0f);
}

TEST_F(CameraTest, OrthographicCameraShowsItsSizeAboveAndBelowItsCentre) {
    for (Target t : kTargets) {
        SCOPED_TRACE(std::to_string(t.width) + "x" + std::to_string(t.height));
        UseCanvas(t.width, t.height);
        // Size 5 is half the visible height, so the view spans y = -1 to 9 around the centre at 4,
        // whatever the target's shape.
        Camera* camera = MakeCamera({3, 4, -10}, 5);
        // Without the cast, 1280 / 720 would be an integer division and give 1 instead of about
        // 1.78.
        const float aspect = static_cast<float>(t.width) / t.height;
        const float w = t.width, h = t.height;
        // Screen corners at depth 10 lie on the z = 0 plane, the view's edges around the centre.
        ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 10}), {3, 4, 0}, 1e-4f, "centre");
        ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {3 - 5 * aspect, -1, 0}, 1e-3f,
                   "bottom left");
        ExpectNear(camera->ScreenToWorldPoint({w, h, 10}), {3 + 5 * aspect, 9, 0}, 1e-3f,
                   "top right");
        // Depth does not change what an orthographic camera sees, only the z of the point.
        ExpectNear(camera->ScreenToWorldPoint({w, h, 25}), {3 + 5 * aspect, 9, 15}, 1e-3f,
                   "deeper");
        // The tolerance is in pixels here, and in world units for the conversions above.
        ExpectNear(camera->WorldToScreenPoint({3, 9, 0}), {w / 2, h, 10}, 1e-2f, "top edge");
        Destroy(camera->gameObject());
        Frame();
    }
}

TEST_F(CameraTest, PerspectiveCameraShowsMoreTheFartherAway) {
    for (Target t : kTargets) {
        SCOPED_TRACE(std::to_string(t.width) + "x" + std::to_string(t.height));
        UseCanvas(t.width, t.height);
        Camera* camera = MakeCamera({0, 2, -10});
        camera->orthographic = false;
        camera->fieldOfView = 60;
        // The field of view is the full vertical angle, so half of 60 degrees gives the half
        // height: 10 · tan 30° is about 5.77 at depth 10.
        const float halfAt10 = 10 * std::tan(30 * Mathf::Deg2Rad);
        const float w = t.width, h = t.height;
        ExpectNear(camera->WorldToScreenPoint({0, 2 + halfAt10, 0}), {w / 2, h, 10}, 1e-2f,
                   "top at 10");
        // At depth 20 the half height is about 11.55, so 5.77 reaches only halfway from the middle
        // to the top: h / 2 + h / 4.
        ExpectNear(camera->WorldToScreenPoint({0, 2 + halfAt10, 10}), {w / 2, h * 0.75f, 20}, 1e-2f,
                   "the same height twice as far is a quarter lower");
        // The half width is the half height at depth 20 times the aspect, for 1280 × 720 about
        // 20.5. World z is -10 + 20.
        ExpectNear(camera->ScreenToWorldPoint({w, h / 2, 20}), {2 * halfAt10 * w / h, 2, 10}, 1e-3f,
                   "right edge at 20");
        // Moving the camera along z zooms: halving the distance doubles the on-screen offset.
        camera->transform().SetPosition({0, 2, -5});
        // The plane z = 0 is now 5 away, where the half height is about 2.89, so half the earlier
        // offset already touches the top edge.
        EXPECT_NEAR(camera->WorldToScreenPoint({0, 2 + halfAt10 / 2, 0}).y, h, 1e-2f);
        Destroy(camera->gameObject());
        Frame();
    }
}

TEST_F(CameraTest, ConversionsUndoEachOtherForBothKindsAndEveryShape) {
    // All lie in front of the camera at z = -15, but some fall outside the view, so the
    // conversions must not clamp to the screen.
    const Vector3 worldPoints[] = {{0, 0, 0}, {7.5f, -3, 0}, {-12, 20, 4}, {1, 1, 30}};
    for (bool orthographic : {true, false}) {
        for (Target t : kTargets) {
            SCOPED_TRACE((orthographic ? "orthographic " : "perspective ") +
                         std::to_string(t.width) + "x" + std::to_string(t.height));
            UseCanvas(t.width, t.height);
            Camera* camera = MakeCamera({2, -1, -15}, 8);
            camera->orthographic = orthographic;
            camera->fieldOfView = 45;
            // A rolled camera (a shake) still converts both ways.
            camera->transform().SetEulerAngles({0, 0, 12});
            for (Vector3 p : worldPoints) {
                const Vector3 screen = camera->WorldToScreenPoint(p);
                // Works only because the screen point keeps its depth in z; x and y alone would
                // fit a whole line of world points.
                ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f, "world→screen→world");
                const Vector3 viewport = camera->WorldToViewportPoint(p);
                ExpectNear(camera->ViewportToWorldPoint(viewport), p, 2e-3f,
                           "world→viewport→world");
                ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f,
                           "viewport→screen");
                // Rolling about the viewing axis leaves the depth alone, so it stays the distance
                // along z from -15.
                EXPECT_NEAR(screen.z, p.z + 15, 1e-3f) << "z is the depth in front of the camera";
            }
            Destroy(camera->gameObject());
            Frame();
        }
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    UseCanvas(800, 600);
    Camera* camera = MakeCamera({0, 0, -10}, 5);
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        const Vector3 screen{600, 150, 0};
        const Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
        // The ray starts on the near plane, so it has 10 - nearClipPlane left to go along z.
        // Dividing by direction.z turns that into a length along the ray, which is longer when a
        // perspective ray slants. For the orthographic camera the point is about (3.33, -2.5, 0).
        const Vector3 atPlane = ray.GetPoint((10 - camera->nearClipPlane) / ray.direction.z);
        ExpectNear(atPlane, camera->ScreenToWorldPoint({600, 150, 10}), 1e-3f, "hits z = 0 there");
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    auto* untagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "only the tag makes a main camera";
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);
    // The untagged camera counts here, although it can never be the main one.
    EXPECT_EQ(Camera::allCameras().size(), 3u);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive, so the first is the only candidate.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera is gone at once";
    // The first camera is destroyed and the second inactive, which leaves the untagged one.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

}  // namespace
}  // namespace crashlab
