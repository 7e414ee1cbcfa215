#pragma once
// Draws every UI root in screen space after the world: an overlay of the render system. Each
// root's rectangle is mapped onto the whole canvas; widgets are drawn in the root's draw order
// (depth, then hierarchy), clipped by their scroll views, with inherited alpha and tint.
//
// The pass is made once per engine, as soon as a root runs and a render system exists. Making it
// binds the font metrics and the content/ui atlas for layout, unless others are bound already;
// the engine's end unbinds them again.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/RenderOverlay.h"

namespace crashlab {

class Canvas;
class RenderSystem;
class UIRoot;
class UISpriteAtlas;
class UITextMetrics;

class UIRenderPass final : public EngineSystem, public RenderOverlay {
  public:
    explicit UIRenderPass(Engine& engine);
    ~UIRenderPass() override;
    UIRenderPass(const UIRenderPass&) = delete;
    UIRenderPass& operator=(const UIRenderPass&) = delete;

    // Makes the engine's pass when a render system is there to draw it.
    static void EnsureFor(Engine& engine);

    void DrawOverlay(Canvas& canvas) override;
    // One root onto the canvas.
    static void DrawRoot(const UIRoot& root, Canvas& canvas);

  private:
    RenderSystem* renderSystem_ = nullptr;
    std::shared_ptr<const UITextMetrics> metrics_;  // what this pass bound, if anything
    std::shared_ptr<const UISpriteAtlas> atlas_;
};

}  // namespace crashlab
