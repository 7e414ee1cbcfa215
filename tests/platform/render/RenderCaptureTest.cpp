// Off-screen captures: one camera rendered once into a picture of any size, screenshots of the
// screen with the interface, and the game's demo screenshot, the same on every run.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RenderFixture.h"
#include "common/ScratchDir.h"
#include "platform/render/CameraView.h"
#include "platform/render/Canvas.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderDemo.h"
#include "platform/render/RenderOverlay.h"

extern char** environ;

namespace crashlab {
namespace {

using testing::RenderTest;
using testing::ToRgba;

const Color kRed{1, 0, 0, 1};
const Rgba kBlack{0, 0, 0, 255};

class CornerOverlay : public RenderOverlay {
  public:
    void DrawOverlay(Canvas& canvas) override {
        lastSize = {static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
        canvas.FillRect({0, 0, 4, 4}, {0, 0, 1, 1});
    }
    Vector2 lastSize;
};

class RenderCaptureTest : public RenderTest {};

TEST_F(RenderCaptureTest, RenderObjectToPictureDrawsOnlyThatObjectEvenUnderAnInactiveHolder) {
    UseCanvas(320, 180);
    // Something else in the scene, right where the picture looks: never in the picture.
    MakeSprite(Sprite::Box({100, 100}).Plain(), {0, 1, 0, 1}, {0, 0, 1});
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* item = GameObject::Create("Item", &holder->transform());
    // Red on the left, blue (drawn later, on top) on the right; a hidden part in the middle.
    MakeSprite(Sprite::Box({1, 1}).Plain(), kRed, {-0.5f, 0}, 0, &item->transform());
    MakeSprite(Sprite::Box({1, 1}).Plain(), {0, 0, 1, 1}, {0.5f, 0}, 1, &item->transform());
    MakeSprite(Sprite::Box({0.2f, 0.2f}).Plain(), {1, 1, 0, 1}, {0, 0}, 2, &item->transform())
        ->gameObject()
        ->SetActive(false);
    CameraView view;
    view.position = {0, 0, -10};
    view.orthographicSize = 0.5f;
    view.pixelWidth = 80;
    view.pixelHeight = 40;
    std::string error;
    auto picture = render.RenderObjectToPicture(*item, view, 0, &error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 80);
    ASSERT_EQ(picture->height, 40);
    EXPECT_EQ(picture->At(20, 20), ToRgba(kRed));
    EXPECT_EQ(picture->At(60, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(picture->At(40, 20).a, 255);
    EXPECT_NE(picture->At(40, 20), (Rgba{255, 255, 0, 255})) << "an inactive part drew";
    // Outside the item the picture stays clear: the scene's green box is not drawn.
    auto wider = view;
    wider.orthographicSize = 1;
    picture = render.RenderObjectToPicture(*item, wider, 0, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->At(40, 2).a, 0);
}

TEST_F(RenderCaptureTest, RenderToPictureDrawsOneCameraAtTheSizeAsked) {
    UseCanvas(320, 180);
    Camera* camera = MakeCamera({0, 0, -10}, 5);
    // A box filling the top half of the view, whatever its width.
    MakeSprite(Sprite::Box({100, 5}).Plain(), kRed, {0, 2.5f});
    for (auto [w, h] : {std::pair{400, 400}, {1280, 720}, {90, 90}, {200, 50}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::string error;
        auto picture = render.RenderToPicture(*camera, w, h, false, &error);
        ASSERT_TRUE(picture) << error;
        ASSERT_EQ(picture->width, w);
        ASSERT_EQ(picture->height, h);
        EXPECT_EQ(picture->At(w / 2, h / 4), ToRgba(kRed));
        EXPECT_EQ(picture->At(w / 2, h * 3 / 4), kBlack);
        EXPECT_EQ(picture->At(w / 2, h * 3 / 4).a, 255) << "opaque where the background is";
    }
    EXPECT_EQ(camera->pixelWidth(), 320) << "the camera draws on the screen again afterwards";
    std::string error;
    EXPECT_FALSE(render.RenderToPicture(*camera, 0, 10, false, &error));
    EXPECT_NE(error.find("0x10"), std::string::npos) << error;
}

TEST_F(RenderCaptureTest, ScreenCapturesIncludeTheInterfaceOnlyWhenAsked) {
    UseCanvas(160, 90);
    Camera* camera = MakeCamera();
    CornerOverlay overlay;
    render.AddOverlay(&overlay);
    auto plain = render.RenderToPicture(*camera, 50, 50);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->At(1, 1), kBlack);
    auto withUi = render.RenderToPicture(*camera, 50, 50, true);
    ASSERT_TRUE(withUi);
    EXPECT_EQ(withUi->At(1, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(overlay.lastSize, (Vector2{50, 50})) << "overlays lay out for the picture's size";
    auto screen = render.CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 160);
    EXPECT_EQ(screen->At(1, 1), (Rgba{0, 0, 255, 255}));
    render.RemoveOverlay(&overlay);
}

TEST_F(RenderCaptureTest, WithoutAMainCameraTheScreenIsTheLastFrame) {
    EXPECT_FALSE(render.CaptureScreen()) << "nothing to capture without a target";
    UseCanvas(64, 64);
    CornerOverlay overlay;
    render.AddOverlay(&overlay);
    Draw();
    auto screen = render.CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->At(1, 1), (Rgba{0, 0, 255, 255}));
    render.RemoveOverlay(&overlay);
}

TEST_F(RenderCaptureTest, DrawingOnlyCapturesLeavesTheFramesUndrawnButCapturesTheSame) {
    UseCanvas(80, 60);
    MakeCamera({0, 0, -10}, 5, Color{0.2f, 0.3f, 0.4f, 1});
    MakeSprite(Sprite::Circle(4), kRed);
    CornerOverlay overlay;
    render.AddOverlay(&overlay);
    Draw();
    auto drawn = render.CaptureScreen();
    ASSERT_TRUE(drawn);

    render.SetDrawOnlyCaptures(true);
    render.UseHeadlessCanvas(80, 60);  // a fresh target, all transparent
    const Picture frame = Draw();
    EXPECT_EQ(frame.At(40, 30), (Rgba{0, 0, 0, 0})) << "the frame itself is not drawn";
    EXPECT_EQ(frame.At(1, 1), (Rgba{0, 0, 0, 0}));
    auto captured = render.CaptureScreen();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->pixels, drawn->pixels) << "the capture shows what the frame would have";

    // Without a main camera the capture draws the frame into the target first.
    Destroy(Camera::main()->gameObject());
    Frame();
    auto screen = render.CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->At(1, 1), (Rgba{0, 0, 255, 255}));
    render.RemoveOverlay(&overlay);
}

TEST_F(RenderCaptureTest, DemoSceneDrawsTheSameTwiceInOneProcess) {
    UseCanvas(640, 360);
    BuildRenderDemo();
    Frames(45);
    auto first = render.CaptureScreen();
    ASSERT_TRUE(first);
    // Not a blank picture: the dawn sky at the top, the soil at the bottom.
    const Rgba sky = first->At(320, 2), soil = first->At(320, 355);
    EXPECT_GT(sky.r, 200);
    EXPECT_LT(soil.r, 140);
    auto second = render.CaptureScreen();
    ASSERT_TRUE(second);
    EXPECT_TRUE(*first == *second);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the game binary with the arguments; returns its exit code (-1 if it did not exit).
int RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {CRASHLAB_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(RenderDemoProgramTest, HeadlessDemoScreenshotIsTheSamePngEveryRun) {
    testing::ScratchDir dir;
    std::string shots[2];
    for (int run = 0; run < 2; ++run) {
        const auto file = dir / ("demo" + std::to_string(run) + ".png");
        ASSERT_EQ(RunGame({"--headless", "--demo", "--frames", "40", "--data-dir",
                           (dir / "data").string(), "--screenshot", file.string()}),
                  0);
        shots[run] = ReadBytes(file);
    }
    ASSERT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "two runs, two different pictures";
    auto picture =
        DecodePng({reinterpret_cast<const std::uint8_t*>(shots[0].data()), shots[0].size()});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1280);
    EXPECT_EQ(picture->height, 720);
    // The interface is in the shot: the score card's dark panel in the top-left corner.
    const Rgba panel = picture->At(40, 140);
    EXPECT_LT(panel.r, 90);
    EXPECT_LT(panel.g, 90);
}

}  // namespace
}  // namespace crashlab
