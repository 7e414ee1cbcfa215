#pragma once
// The hook for what is drawn over the game world in screen space: the UI toolkit's widget tree,
// debug text, a frame-rate counter. After every camera has drawn, the render system calls each
// overlay (lowest order first) with a canvas the size of the target and saturation 1. Off-screen
// captures of the screen include overlays (RenderSystem::CaptureScreen).
namespace crashlab {

class Canvas;

class RenderOverlay {
  public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(Canvas& canvas) = 0;
};

}  // namespace crashlab
