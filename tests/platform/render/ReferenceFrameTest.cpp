// The demo frame drawn by the game program against stored pictures, pixel by pixel, within a
// tolerance map made from the reference itself: a pixel may move within the range of colours
// around it (its 3 × 3 neighbourhood, plus a few levels), so antialiased edges may shift by a
// pixel or blend a little differently, but nothing inside a shape, a band or the sky may change.
// A sprite drawn in the wrong place or colour, a lost band or highlight, or a triangle left out
// shows up as pixels outside the map.
//
// demo_frame_40.png is this renderer's frame (`crashlab --headless --demo --frames 40
// --screenshot FILE`); after a change meant to alter the picture, make it again that way and
// look at it. demo_frame_40_mesh_path.png is the same frame from the renderer before shapes were
// painted once with cairo (every shape a triangle mesh through SDL's software triangle path).
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "platform/render/PngCodec.h"

extern char** environ;

namespace crashlab {
namespace {

constexpr int kSlack = 8;  // levels beyond the neighbourhood's own range

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return DecodePng({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<Picture> DemoFrame(const testing::ScratchDir& dir) {
    const std::string file = (dir / "demo.png").string(), data = (dir / "data").string();
    std::vector<std::string> args = {
        CRASHLAB_GAME_BINARY, "--headless", "--demo",       "--frames", "40",
        "--data-dir",         data,         "--screenshot", file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return ReadPng(file);
}

struct Comparison {
    int outside = 0;  // pixels outside the tolerance map
    int changed = 0;  // pixels that differ by more than the slack
    std::string first;
};

Comparison Compare(const Picture& reference, const Picture& frame, int radius = 1) {
    Comparison result;
    const auto channels = [](Rgba c) { return std::array<int, 4>{c.r, c.g, c.b, c.a}; };
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const auto want = channels(reference.At(x, y)), got = channels(frame.At(x, y));
            int most = 0;
            for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(want[k] - got[k]));
            if (most == 0) continue;
            if (most > kSlack) ++result.changed;
            std::array<int, 4> lo = want, hi = want;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= reference.width || ny >= reference.height)
                        continue;
                    const auto n = channels(reference.At(nx, ny));
                    for (int k = 0; k < 4; ++k) {
                        lo[k] = std::min(lo[k], n[k]);
                        hi[k] = std::max(hi[k], n[k]);
                    }
                }
            }
            bool inside = true;
            for (int k = 0; k < 4; ++k)
                inside = inside && got[k] >= lo[k] - kSlack && got[k] <= hi[k] + kSlack;
            if (!inside && result.outside++ == 0)
                result.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return result;
}

class ReferenceFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = DemoFrame(dir);
        ASSERT_TRUE(frame) << "the game program drew no demo frame";
    }
    Picture Reference(const char* name) {
        auto picture = ReadPng(std::filesystem::path(CRASHLAB_TEST_FIXTURES) / "render" / name);
        EXPECT_TRUE(picture) << name;
        if (!picture) return {};
        EXPECT_EQ(picture->width, frame->width);
        EXPECT_EQ(picture->height, frame->height);
        return *picture;
    }
    testing::ScratchDir dir;
    std::optional<Picture> frame;
};

TEST_F(ReferenceFrameTest, TheDemoFrameMatchesItsReferenceWithinTheEdgeTolerance) {
    const Picture reference = Reference("demo_frame_40.png");
    if (reference.pixels.size() != frame->pixels.size()) return;
    const Comparison c = Compare(reference, *frame);
    EXPECT_EQ(c.outside, 0) << c.outside << " pixels outside the map, the first at " << c.first;
    // Edges may blend a little differently with another build of cairo, but a shape moved by a
    // pixel or blended anew changes far more of them than that.
    EXPECT_LT(c.changed, frame->width * frame->height / 1000)
        << c.changed << " pixels differ by more than " << kSlack << " levels";
}

// Against the mesh path the shapes' edges are cairo's antialiasing instead of one-pixel fringes,
// positions are whole pixels, the soft highlight goes in half-pixel steps and triangles that
// SDL's triangle path left out are there: the same scene, changed along edges and soft bands.
TEST_F(ReferenceFrameTest, TheMeshPathFrameDiffersAlongEdgesAndSoftBandsOnly) {
    const Picture before = Reference("demo_frame_40_mesh_path.png");
    if (before.pixels.size() != frame->pixels.size()) return;
    const Comparison c = Compare(before, *frame, 2);
    const int pixels = frame->width * frame->height;
    EXPECT_LT(c.outside, pixels * 3 / 1000) << c.outside << " pixels outside a 2-pixel edge map";
    EXPECT_LT(c.changed, pixels * 3 / 100)
        << c.changed << " pixels differ by more than " << kSlack << " levels";
}

}  // namespace
}  // namespace crashlab
