// Every triangle that is asked for is drawn: shapes at many angles, and triangle lists of many
// small pairs (two triangles that make an upright rectangle, the pattern a renderer may take a
// short cut on), have no pixel of the background left inside them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderOverlay.h"

namespace crashlab {
namespace {

using testing::Describe;
using testing::RenderTest;

// A warm yellow: its outline, shade and highlight are all far from the black background.
const Color kTint = Color::FromRGBA8(0xF2, 0xC1, 0x4E);

// How far a point in the shape's own units lies inside its edge (negative outside).
using Inside = float (*)(Vector2 local, Vector2 size);

float InsideBox(Vector2 p, Vector2 size) {
    return std::min(size.x / 2 - std::abs(p.x), size.y / 2 - std::abs(p.y));
}
float InsideCircle(Vector2 p, Vector2 size) {
    return size.x / 2 - p.magnitude();
}
float InsideCapsule(Vector2 p, Vector2 size) {
    const float r = size.x / 2, half = size.y / 2 - r;
    const float y = std::clamp(p.y, -half, half);
    return r - Vector2{p.x, p.y - y}.magnitude();
}
float InsideRoundedBox(Vector2 p, Vector2 size) {
    constexpr float r = 1.5f;
    const Vector2 q{std::max(std::abs(p.x) - (size.x / 2 - r), 0.0f),
                    std::max(std::abs(p.y) - (size.y / 2 - r), 0.0f)};
    return std::min(r - q.magnitude(), InsideBox(p, size));
}

// 240 × 240 pixels, 10 pixels per unit, the world origin at the centre.
class CoverageTest : public RenderTest {
  protected:
    void SetUp() override {
        UseCanvas(240, 240);
        MakeCamera({0, 0, -10}, 12);
    }
};

TEST_F(CoverageTest, ShapesAtAnyAngleLeaveNoHoles) {
    struct Case {
        const char* what;
        Sprite sprite;
        Inside inside;
    };
    const Vector2 size{9, 17};
    const Case cases[] = {
        {"box", Sprite::Box(size), InsideBox},
        {"rounded box", Sprite::RoundedBox(size, 1.5f), InsideRoundedBox},
        {"capsule", Sprite::Capsule(size), InsideCapsule},
        {"circle", Sprite::Circle(17), InsideCircle},
        {"plain box", Sprite::Box(size).Plain(), InsideBox},
    };
    for (const Case& c : cases) {
        SpriteRenderer* r = MakeSprite(c.sprite, kTint);
        for (int degrees = 0; degrees < 180; degrees += 13) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(degrees) + "°");
            r->transform().SetEulerAngles({0, 0, static_cast<float>(degrees)});
            const Picture p = Draw();
            const float turn = -static_cast<float>(degrees) * Mathf::Deg2Rad;
            int holes = 0, covered = 0;
            std::string first;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    // The pixel's centre in world units, then in the shape's own.
                    const Vector2 w{(x + 0.5f - 120) / 10, (120 - y - 0.5f) / 10};
                    const Vector2 local{w.x * std::cos(turn) - w.y * std::sin(turn),
                                        w.x * std::sin(turn) + w.y * std::cos(turn)};
                    if (c.inside(local, c.sprite.size()) < 0.15f) continue;
                    ++covered;
                    const Rgba at = p.At(x, y);
                    if (at.r < 60) {
                        if (holes++ == 0)
                            first =
                                Describe(at) + " at " + std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
            EXPECT_GT(covered, 4000);
            EXPECT_EQ(holes, 0) << "first hole: " << first;
        }
        Destroy(r->gameObject());
    }
}

// A chequer of upright rectangles in two shaded colours. Each cell is two triangles that make the
// rectangle; every other cell is split the other way round, and every third one has a third
// triangle (a corner cut off) before its pair, so that rectangle pairs follow lone triangles.
class Chequer : public RenderOverlay {
  public:
    void DrawOverlay(Canvas& canvas) override {
        std::vector<CanvasVertex> vertices;
        std::vector<int> indices;
        for (int row = 0; row < 20; ++row) {
            for (int col = 0; col < 20; ++col) {
                const float x = 20.0f + col * 10, y = 20.0f + row * 10;
                const int cell = row * 20 + col;
                // Shaded from top to bottom, as the bands of an upright shape are.
                const Color c = (row + col) % 2 ? Color{1, 0.2f, 0.2f, 1} : Color{0.3f, 1, 0.3f, 1};
                const Color d =
                    (row + col) % 2 ? Color{1, 0.5f, 0.1f, 1} : Color{0.1f, 0.8f, 0.5f, 1};
                const int base = static_cast<int>(vertices.size());
                vertices.push_back({{x, y}, c});
                vertices.push_back({{x + 10, y}, c});
                vertices.push_back({{x + 10, y + 10}, d});
                vertices.push_back({{x, y + 10}, d});
                if (cell % 3 == 0) {
                    // The top-left corner as a triangle of its own; the rest as three.
                    vertices.push_back({{x + 5, y}, c});
                    vertices.push_back({{x, y + 5}, Color::Lerp(c, d, 0.5f)});
                    indices.insert(indices.end(), {base, base + 4, base + 5});
                    indices.insert(indices.end(), {base + 4, base + 1, base + 2});
                    indices.insert(indices.end(), {base + 4, base + 2, base + 5});
                    indices.insert(indices.end(), {base + 5, base + 2, base + 3});
                } else if (cell % 2) {
                    indices.insert(indices.end(),
                                   {base, base + 1, base + 2, base, base + 2, base + 3});
                } else {
                    indices.insert(indices.end(),
                                   {base, base + 1, base + 3, base + 1, base + 2, base + 3});
                }
            }
        }
        canvas.FillTriangles(vertices, indices);
    }
};

TEST_F(CoverageTest, TriangleListsOfUprightRectanglesAreDrawnWhole) {
    Chequer chequer;
    render.AddOverlay(&chequer);
    const Picture p = Draw();
    render.RemoveOverlay(&chequer);
    int holes = 0;
    std::string first;
    for (int y = 21; y < 219; ++y) {
        for (int x = 21; x < 219; ++x) {
            const Rgba at = p.At(x, y);
            if (at.r < 200 && at.g < 200) {
                if (holes++ == 0)
                    first = Describe(at) + " at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(holes, 0) << "first hole: " << first;
    // Outside the chequer the background stays.
    EXPECT_EQ(p.At(10, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(p.At(229, 229), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace crashlab
