#pragma once
// Engine-internal: painted pictures laid straight onto a software target's own pixels with
// cairo, whose image compositing (pixman) blends many pixels per step, where SDL's software
// blitter blends one at a time. Used by the headless canvas, which owns its ARGB8888 surface.
//
// The pictures keep cairo's premultiplied alpha. Laid "over" the target's pixels this is the
// same sum SDL's blending makes with the straight-alpha copy of the picture (colour times alpha
// plus what was there times one minus alpha, and the same for alpha), up to rounding.
//
// SDL's renderer may hold drawing commands back; everything it was asked to draw before is
// flushed to the surface first, so the order of drawing stays as asked.
#include <SDL.h>
#include <cairo.h>

#include <memory>

#include "MeshRaster.h"
#include "SdlSurfaces.h"

namespace crashlab {

struct CairoImageDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoImagePtr = std::unique_ptr<cairo_surface_t, CairoImageDeleter>;

// A premultiplied picture: its pixels (an ARGB8888 SDL surface, as PaintPicture makes them) and
// cairo's view of them.
struct PremultipliedPicture {
    SurfacePtr pixels;
    CairoImagePtr image;
    explicit operator bool() const { return image != nullptr; }
};
PremultipliedPicture WrapPremultiplied(SurfacePtr pixels);

class TargetCompositor {
  public:
    // Over `target` (ARGB8888, not owned), drawn into by `renderer`. ok() is false when cairo
    // cannot take the surface.
    TargetCompositor(SDL_Renderer* renderer, SDL_Surface* target);
    ~TargetCompositor();
    TargetCompositor(const TargetCompositor&) = delete;
    TargetCompositor& operator=(const TargetCompositor&) = delete;

    bool ok() const { return cr_ != nullptr; }
    // The picture with its top-left pixel at (x, y), only inside `clip`.
    void Over(const PremultipliedPicture& picture, int x, int y, PixelBox clip);

  private:
    SDL_Renderer* renderer_;
    CairoImagePtr target_;
    cairo_t* cr_ = nullptr;
};

}  // namespace crashlab
