#pragma once
// Engine-internal: SDL surfaces owned by smart pointers, and their conversion to and from
// pictures. Only the rendering code includes this (it includes SDL).
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Picture.h"

namespace crashlab {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// A new RGBA32 surface holding a copy of the picture; null when SDL runs out of memory.
SurfacePtr SurfaceOf(const Picture& picture);
// SVG text rasterised at width × height pixels (0 for either keeps the picture's proportions;
// both 0 give its own size); null when it cannot be read.
SurfacePtr RasterizeSvg(const std::string& svg, int width, int height);
// The surface's pixels as RGBA, whatever its format; nullopt when SDL cannot convert it.
std::optional<Picture> PictureOf(SDL_Surface* surface);

}  // namespace crashlab
