#pragma once
// The sky behind a scene: a vertical gradient from `gradientTop` at the top edge of the view to
// `gradientBot` at the bottom, filling every camera that sees this object's layer. It is drawn
// before every other renderer, whatever its position or sort keys.
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace crashlab {

class BackgroundGradient : public Renderer {
  public:
    // The day sky.
    Color gradientTop = Color::FromRGBA8(0x8F, 0xD3, 0xFF);
    Color gradientBot = Color::FromRGBA8(0xE8, 0xF6, 0xFF);

    void Draw(RenderContext& context) override;
    bool isBackground() const override { return true; }
};

}  // namespace crashlab
