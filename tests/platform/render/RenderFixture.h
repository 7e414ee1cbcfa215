#pragma once
// A headless engine with a render system drawing into an off-screen canvas, and helpers to
// place cameras and sprites and to read what was drawn.
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace crashlab::testing {

inline Rgba ToRgba(Color c) {
    auto ch = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

inline bool Near(Rgba a, Rgba b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

inline float Luminance(Rgba c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class RenderTest : public EngineTest {
  protected:
    RenderSystem render{engine};

    void UseCanvas(int width, int height) {
        std::string error;
        ASSERT_TRUE(render.UseHeadlessCanvas(width, height, &error)) << error;
    }

    // A main camera at `position` (z = -10 by default) showing `orthographicSize` units above
    // and below its centre, on a black background.
    Camera* MakeCamera(Vector3 position = {0, 0, -10}, float orthographicSize = 5,
                       Color background = Color::black()) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition(position);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = background;
        return camera;
    }

    SpriteRenderer* MakeSprite(Sprite sprite, Color color, Vector3 position = {}, int order = 0,
                               Transform* parent = nullptr, const char* name = "Sprite") {
        GameObject* go = GameObject::Create(name, parent);
        if (parent)
            go->transform().SetLocalPosition(position);
        else
            go->transform().SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->color = color;
        r->sortingOrder = order;
        return r;
    }

    // Runs one frame (which renders) and returns the canvas.
    Picture Draw() {
        Frame();
        std::string error;
        auto picture = render.ReadFrame(&error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : Picture{};
    }
};

}  // namespace crashlab::testing
