// Cost of one 1280 × 720 frame drawn headless in software: a scene of 200 sprites in the art
// style, 40 text labels and 20 particle systems (goal: at most 4 ms), and each of those parts
// alone.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextPainter.h"

namespace crashlab {
namespace {

// parts 0 is the camera's clear alone.
enum Parts { kSky = 1, kSprites = 2, kLabels = 4, kParticles = 8, kAll = 15 };

// Draws the 40 labels straight onto the canvas as an overlay, without any game objects, which is
// why Build has no branch for kLabels.
class Labels : public RenderOverlay {
  public:
    void DrawOverlay(Canvas& canvas) override {
        for (int i = 0; i < 40; ++i) {
            // Four columns and ten rows, by integer division. The last label, 39, starts at x =
            // 950, y = 632, inside the 1280 × 720 canvas.
            const float x = 20.0f + (i % 4) * 310, y = 20.0f + (i / 4) * 68;
            canvas.DrawText(i % 5 == 0 ? "12 480" : "Label number " + std::to_string(i), {x, y},
                            i % 3 == 0 ? 24.0f : 20.0f, i % 5 == 0, Color{0.95f, 0.98f, 0.93f, 1});
        }
    }
};

// Fills the current engine with the parts whose bits are set, so an Engine must be alive. The
// camera is made in every case, as even the run with 0 needs it for the clear.
void Build(int parts) {
    BuildScope scope;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    if (parts & kSky) GameObject::Create("Sky")->AddComponent<BackgroundGradient>();
    if (parts & kSprites) {
        const Sprite shapes[] = {Sprite::Box({3, 2}), Sprite::Circle(2.5f),
                                 Sprite::Capsule({1, 3.5f}), Sprite::RoundedBox({3, 3}, 0.5f),
                                 Sprite::Polygon({{0, 0}, {3, 0}, {1.5f, 2.5f}})};
        const Color colors[] = {
            Color::FromRGBA8(0xF2, 0xC1, 0x4E), Color::FromRGBA8(0xE6, 0x39, 0x46),
            Color::FromRGBA8(0x45, 0x7B, 0x9D), Color::FromRGBA8(0xF4, 0xA2, 0x61),
            Color::FromRGBA8(0x9A, 0xA3, 0xAD)};
        for (int i = 0; i < 200; ++i) {
            GameObject* go = GameObject::Create("Sprite");
            // A grid of 20 columns by 10 rows around the origin: sprite 27 is in column 7 of row
            // 1, at x = -8.5, y = -13.2.
            go->transform().SetPosition({-33.0f + (i % 20) * 3.5f, -17.0f + (i / 20) * 3.8f, 0});
            go->transform().SetEulerAngles({0, 0, i * 17.0f});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = shapes[i % 5];
            // The colour changes every five sprites and the shape with each one, so all 25
            // pairings appear before they repeat.
            r->color = colors[(i / 5) % 5];
            // Orders 0 to 6 take turns, so the drawing order differs from the order of creation.
            r->sortingOrder = i % 7;
        }
    }
    if (parts & kParticles) {
        for (int i = 0; i < 20; ++i) {
            GameObject* go = GameObject::Create("Effect");
            go->transform().SetPosition({-30.0f + i * 3.2f, -5.0f + (i % 3) * 6, 0});
            auto* p = go->AddComponent<ParticleSystem>();
            // A fixed seed, different for each system, makes the particles repeat from run to run.
            p->useAutoRandomSeed = false;
            p->randomSeed = static_cast<std::uint32_t>(i);
            // At 30 a second and lives of 0.6 to 1.2 s, a system settles at 18 to 36 live
            // particles.
            p->rateOverTime = 30;
            p->startLifetime = {0.6f, 1.2f};
            p->startSpeed = {2, 6};
            p->startSize = {0.3f, 0.8f};
            p->gravity = {0, -9, 0};
            p->startColor = Color{0.7f, 0.7f, 0.7f, 0.8f};
            p->colorOverLifetime = ColorGradient::Between(Color::white(), {1, 1, 1, 0});
        }
    }
}

// Nothing here draws directly: the render system is attached to the engine, and the frame is drawn
// within Tick. The canvas is set up before the scene, and a failure there skips the run.
void BM_RenderFrame(benchmark::State& state) {
    const int parts = static_cast<int>(state.range(0));
    TestClock clock;
    Engine engine(&clock);
    RenderSystem render(engine);
    if (!render.UseHeadlessCanvas(1280, 720)) {
        state.SkipWithError("no headless canvas");
        return;
    }
    Labels labels;
    if (parts & kLabels) render.AddOverlay(&labels);
    Build(parts);
    // A second of frames first: particle systems at their steady count, text in the cache.
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    // Called even if the overlay was never added. It must come before the function ends, because
    // labels is destroyed before render.
    render.RemoveOverlay(&labels);
    // The goal is for the whole scene, so the runs of single parts carry no label.
    if (parts == kAll) state.SetLabel("goal <= 4 ms");
}
// Each argument is a set of Parts bits. The run with 0 gives the base cost contained in the
// others.
BENCHMARK(BM_RenderFrame)
    ->ArgName("parts")
    ->Arg(kAll)
    ->Arg(0)
    ->Arg(kSky)
    ->Arg(kSprites)
    ->Arg(kLabels)
    ->Arg(kParticles)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crashlab
