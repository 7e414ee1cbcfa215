// The window layer without a display: the video driver choice, the backdrop drawn into the
// headless canvas, and frame read-back and saving.
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ScratchDir.h"

namespace crashlab {
namespace {

TEST(WindowTest, VideoDriverChoice) {
    struct Case {
        bool headless;
        const char* user;
        const char* display;
        const char* wayland;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // The user's choice is never overridden, windowed or not.
        {false, "wayland", ":0", nullptr, std::nullopt},
        {true, "x11", ":0", nullptr, std::nullopt},
        // Headless never probes for a display, even when one is there.
        {true, nullptr, ":0", "wayland-0", "dummy"},
        {true, "", nullptr, nullptr, "dummy"},
        // A window goes where the environment points; an empty variable names nothing.
        {false, nullptr, ":0", nullptr, "x11"},
        {false, nullptr, ":0", "wayland-0", "x11"},
        {false, nullptr, nullptr, "wayland-0", "wayland"},
        {false, "", "", "wayland-0", "wayland"},
        // With no display named, a window must still fail rather than open off-screen.
        {false, nullptr, nullptr, nullptr, "x11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "headless " << c.headless << " user " << (c.user ? c.user : "-")
                     << " display " << (c.display ? c.display : "-") << " wayland "
                     << (c.wayland ? c.wayland : "-"));
        EXPECT_EQ(ChooseVideoDriver(c.headless, c.user, c.display, c.wayland), c.expected);
    }
}

// Colour channels may differ by a rounding step between renderers.
void ExpectNear(Rgba actual, Rgba expected, int tolerance, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_EQ(actual.a, 255);
}

class HeadlessCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        window = Window::OpenHeadless(true, std::nullopt, &error);
        ASSERT_TRUE(window) << error;
        EXPECT_TRUE(window->headless());
        EXPECT_FALSE(window->presentWaitsForDisplay()) << "the loop must pace a headless run";
    }
    std::unique_ptr<Window> window;
};

TEST_F(HeadlessCanvasTest, BackdropIsAVerticalSkyGradient) {
    window->BeginFrame();
    std::string error;
    auto picture = window->ReadFrame(&error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, Window::kLogicalWidth);
    ASSERT_EQ(picture->height, Window::kLogicalHeight);
    const int last = picture->height - 1;

    for (int x : {0, picture->width / 2, picture->width - 1}) {
        const std::string column = "column " + std::to_string(x);
        ExpectNear(picture->At(x, 0), Window::kSkyTop, 1, column + " top");
        ExpectNear(picture->At(x, last), Window::kSkyBottom, 2, column + " bottom");
        const Rgba middle{static_cast<uint8_t>((Window::kSkyTop.r + Window::kSkyBottom.r) / 2),
                          static_cast<uint8_t>((Window::kSkyTop.g + Window::kSkyBottom.g) / 2),
                          static_cast<uint8_t>((Window::kSkyTop.b + Window::kSkyBottom.b) / 2),
                          255};
        ExpectNear(picture->At(x, picture->height / 2), middle, 2, column + " middle");
    }
    // Lighter all the way down, and the same across each row: no bands, no seam between the
    // two triangles.
    for (int y = 1; y <= last; ++y) {
        const Rgba above = picture->At(0, y - 1), here = picture->At(0, y);
        ASSERT_LE(above.r, here.r) << "row " << y;
        ASSERT_LE(above.g, here.g) << "row " << y;
        for (int x : {1, picture->width / 3, picture->width - 1})
            ASSERT_EQ(picture->At(x, y), here) << "row " << y << " column " << x;
    }
}

TEST_F(HeadlessCanvasTest, EveryFrameStartsFromTheBackdrop) {
    window->BeginFrame();
    window->Present();
    window->BeginFrame();
    auto picture = window->ReadFrame();
    ASSERT_TRUE(picture);
    ExpectNear(picture->At(10, 0), Window::kSkyTop, 1, "top after two frames");
}

TEST_F(HeadlessCanvasTest, SavesTheFrameAsA24BitBmp) {
    testing::ScratchDir dir;
    window->BeginFrame();
    std::string error;
    ASSERT_TRUE(window->SaveFrameAsBmp(dir / "frame.bmp", &error)) << error;

    std::ifstream in(dir / "frame.bmp", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    EXPECT_EQ(u32(18), 1280u);  // width
    EXPECT_EQ(u32(22), 720u);   // height (bottom-up rows)
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
    // The last row in the file is the top of the picture; pixels are stored blue, green, red.
    const size_t topRow = u32(10) + size_t{719} * 1280 * 3;
    ASSERT_GE(bytes.size(), topRow + 3);
    EXPECT_EQ(static_cast<uint8_t>(bytes[topRow + 0]), Window::kSkyTop.b);
    EXPECT_EQ(static_cast<uint8_t>(bytes[topRow + 1]), Window::kSkyTop.g);
    EXPECT_EQ(static_cast<uint8_t>(bytes[topRow + 2]), Window::kSkyTop.r);
}

TEST_F(HeadlessCanvasTest, SavingIntoAMissingFolderFailsNamingThePath) {
    testing::ScratchDir dir;
    window->BeginFrame();
    std::string error;
    const auto target = dir / "no-such-folder" / "frame.bmp";
    EXPECT_FALSE(window->SaveFrameAsBmp(target, &error));
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
}

TEST(WindowTest, HeadlessWithoutCanvasDrawsNothing) {
    std::string error;
    auto window = Window::OpenHeadless(false, std::nullopt, &error);
    ASSERT_TRUE(window) << error;
    window->BeginFrame();
    window->Present();
    EXPECT_FALSE(window->ReadFrame(&error));
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
}

TEST(WindowTest, AHeadlessCanvasTakesTheSizeAskedFor) {
    std::string error;
    auto window = Window::OpenHeadless(true, WindowSize{720, 1280}, &error);
    ASSERT_TRUE(window) << error;
    window->BeginFrame();
    auto picture = window->ReadFrame(&error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 1280);
    EXPECT_EQ(window->restoredSize()->height, 1280);
}

TEST(WindowTest, TheWindowIsFittedInsideTheDisplayWithItsProportions) {
    struct Case {
        WindowSize wanted, usable, fitted;
    };
    const Case cases[] = {
        {{1280, 720}, {1920, 1040}, {1280, 720}},  // room enough: as wanted
        {{1920, 1080}, {1366, 728}, {1180, 664}},  // shrunk by height: 664 / 1080
        {{720, 1280}, {1920, 1040}, {549, 976}},   // a tall window on a wide display
        {{3000, 600}, {1600, 900}, {1584, 316}},   // shrunk by width: 1584 / 3000
        {{100, 50}, {1920, 1080}, {320, 180}},     // never below the smallest window
    };
    for (const Case& c : cases) {
        const WindowSize got = FitWindowToDisplay(c.wanted, c.usable);
        SCOPED_TRACE(std::to_string(c.wanted.width) + "x" + std::to_string(c.wanted.height));
        EXPECT_EQ(got.width, c.fitted.width);
        EXPECT_EQ(got.height, c.fitted.height);
        EXPECT_LE(got.width, std::max(c.usable.width, Window::kMinimumSize.width));
        EXPECT_LE(got.height, std::max(c.usable.height, Window::kMinimumSize.height));
    }
}

}  // namespace
}  // namespace crashlab
