#pragma once
// Engine-internal: the SDL side of a Canvas (it includes SDL). The render system makes canvases
// over the window's renderer or over a software surface; the text painter keeps its glyph
// textures in the canvas's cache.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "SdlSurfaces.h"
#include "ShapeMesh.h"
#include "platform/render/Canvas.h"
#include "platform/render/Picture.h"

namespace crashlab {

struct Canvas::Impl {
    SDL_Renderer* renderer = nullptr;
    RendererPtr ownedRenderer;
    SurfacePtr ownedSurface;
    int width = 0, height = 0;
    float saturation = 1;
    std::uint64_t frame = 0;
    // SDL's software renderer cuts vertex positions down to whole pixels (towards zero), so a
    // corner computed as 39.9999 lands a pixel early. Rounding first puts it where it belongs.
    bool snapToPixels = false;

    // The batch: triangles waiting to be sent, all with one texture (or none).
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    bool batchOpaque = false;  // drawn without blending
    std::vector<SDL_Vertex> converted;
    std::vector<SDL_Rect> clips;
    Mesh scratch;

    // The logical size the window's renderer had before this frame, restored at its end.
    int savedLogicalWidth = 0, savedLogicalHeight = 0;

    struct CachedTexture {
        TexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // Pictures by (sprite picture id, width, height, saturation step).
    std::map<std::tuple<std::uint64_t, int, int, int>, CachedTexture> pictures;
    // Text lines by a key the text painter makes.
    std::map<std::string, CachedTexture, std::less<>> texts;

    SDL_Color ToSdl(Color c) const;
    SDL_FPoint Position(Vector2 p) const;
    Color Adjust(Color c) const;
    int SaturationStep() const;

    TexturePtr whitePixel;
    SDL_Texture* WhitePixel();
    // Starts a batch of this kind unless the current one is.
    void Begin(SDL_Texture* texture, bool opaque);
    // The batch takes these triangles; vertex colours are adjusted here.
    void Append(const Mesh& mesh, SDL_Texture* texture);
    void AppendQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color,
                    SDL_Texture* texture);
    void Flush();

    // The texture of a picture sprite for drawing `pixelWidth` × `pixelHeight` pixels: SVG
    // pictures are rasterised at a size just above (sizes go in steps of at most 1/8, so a
    // sprite that grows slowly does not rasterise every frame).
    const CachedTexture* PictureTexture(const SpriteData& sprite, float pixelWidth,
                                        float pixelHeight);
    // A cached text texture, made with `make` (a white picture; colour comes from the vertices).
    const CachedTexture* TextTexture(std::string_view key, const std::function<SurfacePtr()>& make);

    // Frame bracket: takes the output size, draws in real pixels, then forgets unused textures.
    void BeginFrame();
    void EndFrame();
    std::optional<Picture> ReadPixels(std::string* error);
};

struct CanvasFactory {
    // Draws with `renderer` (not owned), at its output size.
    static std::unique_ptr<Canvas> ForRenderer(SDL_Renderer* renderer);
    // An off-screen RGBA surface of its own, drawn in software.
    static std::unique_ptr<Canvas> Headless(int width, int height, std::string* error);
};

// The pixels of `surface` desaturated in place (1 keeps them, 0 makes them grey).
void DesaturateSurface(SDL_Surface* surface, float saturation);

}  // namespace crashlab
