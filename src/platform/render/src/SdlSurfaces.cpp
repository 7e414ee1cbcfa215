/*
 * Copies pictures into SDL surfaces and back. Both ways go row by row, because SDL may pad its
 * rows while a picture packs them tightly.
 */
#include "SdlSurfaces.h"

#include <cstring>

namespace crashlab {

static_assert(sizeof(Rgba) == 4, "Rgba must match SDL's RGBA32 byte layout");

SurfacePtr SurfaceOf(const Picture& picture) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                      SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    // A picture 5 pixels wide has rows of 20 bytes; row 2 starts at pixel 10 in the picture but at
    // 2 × pitch bytes in the surface.
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            picture.pixels.data() + static_cast<size_t>(y) * picture.width, rowBytes);
    return surface;
}

std::optional<Picture> PictureOf(SDL_Surface* surface) {
    // Owns the converted copy, if one is needed, and frees it on return; the caller's surface
    // stays the caller's.
    SurfacePtr converted;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return std::nullopt;
        rgba = converted.get();
    }
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    // Only surfaces that SDL says need it are locked, and only a lock that succeeded is undone.
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            picture.pixels.data() + static_cast<size_t>(y) * rgba->w,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            rowBytes);
    if (locked) SDL_UnlockSurface(rgba);
    return picture;
}

}  // namespace crashlab
