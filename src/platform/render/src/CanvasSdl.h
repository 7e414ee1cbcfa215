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
#include <unordered_map>
#include <vector>

#include "MeshRaster.h"
#include "SdlSurfaces.h"
#include "ShapeMesh.h"
#include "ShapePlacement.h"
#include "TargetCompositor.h"
#include "platform/render/Canvas.h"
#include "platform/render/Picture.h"

namespace crashlab {

struct Canvas::Impl {
    SDL_Renderer* renderer = nullptr;
    RendererPtr ownedRenderer;
    SurfacePtr ownedSurface;
    int width = 0, height = 0;
    float saturation = 1;
    float outlineOverride = 0;  // pixels; 0: from the height
    std::uint64_t frame = 0;
    // SDL's software renderer cuts vertex positions down to whole pixels (towards zero), so a
    // corner computed as 39.9999 lands a pixel early. Rounding first puts it where it belongs.
    bool snapToPixels = false;
    // A software target (the headless canvas, a window without a GPU): triangles in colours are
    // painted with cairo and copied, never sent through SDL's software triangle path, which is
    // slow for many small triangles and drops some of them.
    bool software = false;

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

    // A painted mesh: its picture and where its top-left corner goes, relative to the shape's
    // pivot pixel (shapes) or to the target (other meshes).
    struct PaintedMesh {
        CachedTexture picture;      // SDL's copy (no texture when laid on by the compositor)
        PremultipliedPicture over;  // the compositor's copy
        int x = 0, y = 0;
    };
    // Shape sprites by their look (see ShapePlacement.h).
    std::unordered_map<ShapeKey, PaintedMesh, ShapeKeyHash> shapes;
    // Other meshes on software targets (panels, buttons, trails) by a hash of their triangles.
    std::unordered_map<std::uint64_t, PaintedMesh> meshes;
    // Painted for this frame only (too large to keep); let go at its end.
    std::vector<TexturePtr> oneFrame;
    std::size_t cachedPixels = 0;
    // The headless canvas lays painted pictures onto its own surface itself (declared after the
    // surface, so it goes first).
    std::unique_ptr<TargetCompositor> compositor;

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

    // A mesh in adjusted colours on the target: painted with cairo and copied on software
    // targets, sent as triangles to a GPU.
    void DrawMesh(Mesh& mesh);
    // A shape sprite: its cached picture copied into place.
    void DrawShape(const SpriteData& shape, const Affine2& map, Color tint);
    // Copies a whole texture to the target with its top-left corner at (x, y).
    void Blit(SDL_Texture* texture, int x, int y, int w, int h);
    // A painted picture (shape or mesh) for the cache, in the form this target lays on.
    PaintedMesh Paint(PixelBox area, float opacity, const std::function<void(cairo_t*)>& paint);
    // A painted picture laid onto the target with its top-left corner at (x, y).
    void Put(const PaintedMesh& painted, int x, int y);
    // The target's pixels inside the clip.
    PixelBox ClipBox() const;
    // A texture holding `surface` (ready to blend), or null.
    TexturePtr MakeTexture(SDL_Surface* surface);

    // The texture of a picture sprite for drawing `pixelWidth` × `pixelHeight` pixels: SVG
    // pictures are rasterised at a size just above (sizes go in steps of at most 1/8, so a
    // sprite that grows slowly does not rasterise every frame).
    // With `exact`, SVG pictures are made at exactly that size, rounded to whole pixels.
    const CachedTexture* PictureTexture(const SpriteData& sprite, float pixelWidth,
                                        float pixelHeight, bool exact = false);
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
