#pragma once
// What every drawn component shares: the sort keys. Within one camera, renderers draw in
// ascending sortingLayer, then ascending sortingOrder, then from far to near (depth in front of
// the camera), then in hierarchy order (depth first), so later siblings draw on top of earlier
// ones. Background renderers (the sky gradient) come before all of them. A renderer draws when
// it is enabled and its object is active.
#include "platform/core/Component.h"

namespace crashlab {

class Canvas;
struct CameraView;

struct RenderContext {
    Canvas& canvas;
    const CameraView& view;
};

class Renderer : public Behaviour {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual void Draw(RenderContext& context) = 0;
    // Drawn before every other renderer, whatever its sort keys.
    virtual bool isBackground() const { return false; }
};

}  // namespace crashlab
