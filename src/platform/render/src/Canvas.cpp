/*
 * Draws 2D frames through an SDL renderer. Triangles and textured quads gather in one pending
 * batch that shares a texture and a blending choice, and work that bypasses the batch, such as
 * copies, clears, clip changes and pixel reads, flushes it first so that drawing order holds.
 * Vector shapes, and on a software renderer meshes too, are painted into pixel pictures, cached by
 * key and then composited or copied into place. A frame runs from BeginFrame, which advances the
 * frame counter and resets size, clip and saturation, to EndFrame, which flushes and then evicts
 * cached pictures by that counter.
 */
#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "CanvasSdl.h"
#include "ShapePaint.h"
#include "platform/render/TextPainter.h"

namespace crashlab {
namespace {

// The outline width of the art style at the 720-row reference size.
constexpr float kReferenceOutline = 2.5f;
constexpr float kReferenceRows = 720;

// Textures unused for this many frames are let go.
constexpr std::uint64_t kPictureFrames = 600;
constexpr std::uint64_t kTextFrames = 120;
constexpr std::uint64_t kShapeFrames = 120;
// A mesh is keyed by its content, so one that changes from frame to frame leaves a new picture
// behind each time; the short limit clears those out quickly.
constexpr std::uint64_t kMeshFrames = 30;
// Painted shapes and meshes kept at most, in pixels (4 bytes each); past it the ones used
// longest ago go first.
constexpr std::size_t kCachedPixelBudget = std::size_t{24} << 20;
// A shape whose picture would be larger than this is painted each frame, only where it shows.
constexpr int kMaxCachedSide = 4096;
// That is 4,194,304 pixels, and the test is strictly greater, so 2048x2048 and 4096x1024 are still
// cached. A single cached picture therefore takes at most a sixth of the pixel budget.
constexpr std::int64_t kMaxCachedArea = std::int64_t{4} << 20;

// Picture rasterisation sizes: rounded up to a step of at most 1/8 of the size.
int SizeStep(float pixels) {
    const int whole = std::max(1, static_cast<int>(std::ceil(pixels)));
    int step = 1;
    while (step * 16 <= whole) step *= 2;
    // For 100 pixels the loop stops at 8, since 8 * 16 exceeds 100. The floor of 4 wins for small
    // sizes, where the step can be more than 1/8 of the size: 10 pixels get a step of 4.
    return std::clamp(step, 4, 512);
}
// Sizes within one step share a result, so a slowly growing picture is not rasterised anew for
// each pixel: 97 to 104 all give 104. Sizes above 4096 stop at 4096 and are stretched when drawn.
int RoundUpToStep(float pixels) {
    const int step = SizeStep(pixels);
    const int whole = std::max(1, static_cast<int>(std::ceil(pixels)));
    return std::min(4096, (whole + step - 1) / step * step);
}

// Rec. 709 luma weights. They add up to 1, so a grey colour has its own value as luma and
// desaturating leaves it unchanged.
float Luma(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Clamping comes before the conversion because a value outside 0 to 1 would wrap in eight bits.
// Rounding is to nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Drops entries unused for more than keepFrames frames; one last used exactly that long ago stays.
// The subtraction is unsigned, so lastUsed must not lie ahead of frame, which holds because
// entries are stamped with the current counter.
template <class Cache>
void Forget(Cache& cache, std::uint64_t frame, std::uint64_t keepFrames) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > keepFrames)
            it = cache.erase(it);
        else
            ++it;
    }
}

// Like Forget, but also keeps the running pixel total right. The total is shared by shapes and
// meshes, so the area taken off here must equal the one added when the entry was stored, and it
// has to be read before the erase destroys the entry.
template <class Cache>
void ForgetPainted(Cache& cache, std::uint64_t frame, std::uint64_t keepFrames,
                   std::size_t& pixels) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.picture.lastUsed > keepFrames) {
            pixels -= static_cast<std::size_t>(it->second.picture.width) *
                      static_cast<std::size_t>(it->second.picture.height);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Over the budget: the painted pictures not used in this frame go, those used longest ago first.
template <class Cache>
void TrimPainted(Cache& cache, std::uint64_t frame, std::size_t budget, std::size_t& pixels) {
    if (pixels <= budget) return;
    std::vector<std::pair<std::uint64_t, typename Cache::key_type>> old;
    // Pictures used in this frame are exempt, so the total can stay above the budget when one
    // frame needs more than that by itself. Evicting them would force a repaint in the next frame
    // if the scene stays the same.
    for (const auto& [key, entry] : cache)
        if (entry.picture.lastUsed != frame) old.emplace_back(entry.picture.lastUsed, key);
    std::sort(old.begin(), old.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [used, key] : old) {
        if (pixels <= budget) break;
        auto it = cache.find(key);
        pixels -= static_cast<std::size_t>(it->second.picture.width) *
                  static_cast<std::size_t>(it->second.picture.height);
        cache.erase(it);
    }
}

// FNV-1a over a mesh's triangles, positions taken from `origin`.
std::uint64_t HashMesh(const Mesh& mesh, PixelBox area) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto bytes = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    };
    // Only the size of the box is hashed, not its place, and vertices are taken relative to its
    // corner. A mesh moved by whole pixels thus finds its old picture: x = 10.25 in a box at 10
    // and x = 50.25 in a box at 50 both hash 0.25.
    const int box[2] = {area.width, area.height};
    bytes(box, sizeof box);
    for (const MeshVertex& v : mesh.vertices) {
        // Copied into a plain float array so that no padding bytes reach the hash. Texture
        // coordinates stay out, so they do not tell two meshes apart.
        const float values[6] = {v.position.x - static_cast<float>(area.x),
                                 v.position.y - static_cast<float>(area.y),
                                 v.color.r,
                                 v.color.g,
                                 v.color.b,
                                 v.color.a};
        bytes(values, sizeof values);
    }
    // Without the indices, the same vertices joined into different triangles would share a key.
    bytes(mesh.indices.data(), mesh.indices.size() * sizeof(int));
    return h;
}

}  // namespace

// Moves each pixel in place towards its own luma, leaving alpha alone. With saturation 0.5 the
// pixel 200, 100, 50 has a luma of 117.65 and becomes 159, 109, 84. Surfaces in another format
// than RGBA32 are left untouched, because the loop relies on the bytes being red, green, blue,
// alpha in memory.
void DesaturateSurface(SDL_Surface* surface, float saturation) {
    if (saturation >= 1 || surface->format->format != SDL_PIXELFORMAT_RGBA32) return;
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by the pitch, in bytes, since it may be larger than four times the
        // width.
        auto* row =
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            std::uint8_t* p = row + 4 * x;
            const float l = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(
                    std::clamp(std::lround(l + (p[k] - l) * saturation), 0L, 255L));
        }
    }
    if (locked) SDL_UnlockSurface(surface);
}

// ---- Impl ------------------------------------------------------------------------------------

Color Canvas::Impl::Adjust(Color c) const {
    // The floating-point twin of DesaturateSurface. ToSdl applies it by itself, so a colour must
    // not be adjusted before being handed to ToSdl, or it would be desaturated twice.
    if (saturation >= 1) return c;
    const float l = Luma(c);
    return {l + (c.r - l) * saturation, l + (c.g - l) * saturation, l + (c.b - l) * saturation,
            c.a};
}

// Turns saturation from 0 to 1 into 33 levels for use in cache keys, so a gradual fade makes a
// limited number of pictures. Both 0.5 and 0.51 give 16.
int Canvas::Impl::SaturationStep() const {
    return static_cast<int>(std::lround(saturation * 32));
}

SDL_Color Canvas::Impl::ToSdl(Color c) const {
    const Color a = Adjust(c);
    return {Channel(a.r), Channel(a.g), Channel(a.b), Channel(a.a)};
}

// Mesh vertices and quad corners both pass through here, so edges that share coordinates round to
// the same pixel.
SDL_FPoint Canvas::Impl::Position(Vector2 p) const {
    if (snapToPixels) return {std::round(p.x), std::round(p.y)};
    return {p.x, p.y};
}

// Made on first use and then kept; if creation fails the result is null and the next call tries
// again. White multiplied by a vertex colour gives that colour, and as all four bytes are equal
// the channel order does not matter.
SDL_Texture* Canvas::Impl::WhitePixel() {
    if (!whitePixel) {
        whitePixel.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
        const std::uint32_t white = 0xFFFFFFFF;
        if (whitePixel) {
            SDL_UpdateTexture(whitePixel.get(), nullptr, &white, 4);
            SDL_SetTextureBlendMode(whitePixel.get(), SDL_BLENDMODE_BLEND);
        }
    }
    return whitePixel.get();
}

void Canvas::Impl::Begin(SDL_Texture* texture, bool opaque) {
    if (texture != batchTexture || opaque != batchOpaque) {
        // The flush has to come before the two assignments, because it draws the waiting triangles
        // with the old texture and blending choice.
        Flush();
        batchTexture = texture;
        batchOpaque = opaque;
    }
}

void Canvas::Impl::Append(const Mesh& mesh, SDL_Texture* texture) {
    if (mesh.indices.empty()) return;
    converted.clear();
    for (const MeshVertex& v : mesh.vertices)
        converted.push_back({Position(v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
    // Opaque triangles go in a batch of their own, drawn without blending: SDL's software
    // renderer blends each triangle through a scratch surface the size of its bounding box, and
    // most of a sprite is opaque. Within one mesh the opaque parts never cover its fading
    // fringes, so drawing them first changes nothing.
    const bool textured = texture != nullptr;
    // The first pass takes untextured triangles whose three corners all have alpha 255, the second
    // everything else. A textured mesh therefore goes entirely into the second pass.
    for (const bool opaque : {true, false}) {
        // Blending untextured triangles costs the software renderer a scratch surface each;
        // textured ones it blends in place, so there translucent triangles borrow a white pixel.
        SDL_Texture* use = texture;
        if (!opaque && !textured && snapToPixels) use = WhitePixel();
        bool begun = false;
        int base = 0;
        // The bound leaves out an incomplete triple at the end of the list.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            const bool solid = !textured && converted[a].color.a == 255 &&
                               converted[b].color.a == 255 && converted[c].color.a == 255;
            if (solid != opaque) continue;
            // The batch is opened only once a pass has a triangle to add, so an empty pass causes
            // no flush. The base index must be read after Begin, which may flush and empty the
            // vertex list. The whole vertex list is copied for each pass in use, so the mesh's own
            // indices only need the base added.
            if (!begun) {
                Begin(use, opaque);
                base = static_cast<int>(vertices.size());
                vertices.insert(vertices.end(), converted.begin(), converted.end());
                begun = true;
            }
            indices.insert(indices.end(), {base + a, base + b, base + c});
        }
    }
}

void Canvas::Impl::AppendQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color,
                              SDL_Texture* texture) {
    // The corners must run around the quad in order, since it is split along the diagonal from
    // corner 0 to corner 2. As in Append, the base index is valid only after Begin.
    Begin(texture, false);
    const int base = static_cast<int>(vertices.size());
    const SDL_Color c = ToSdl(color);
    for (int i = 0; i < 4; ++i) vertices.push_back({Position(corners[i]), c, {uvs[i].x, uvs[i].y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Canvas::Impl::Flush() {
    if (!indices.empty()) {
        // SDL uses the renderer's draw blend mode only for geometry without a texture; textured
        // geometry follows the mode set on the texture itself, which is why the textures made here
        // get theirs at creation.
        if (!batchTexture)
            SDL_SetRenderDrawBlendMode(renderer,
                                       batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    vertices.clear();
    indices.clear();
}

PixelBox Canvas::Impl::ClipBox() const {
    PixelBox box{0, 0, width, height};
    // The last entry is enough: PushClip stores each rectangle already cut to the ones beneath it.
    if (!clips.empty()) {
        const SDL_Rect& c = clips.back();
        box = Intersect(box, {c.x, c.y, c.w, c.h});
    }
    return box;
}

TexturePtr Canvas::Impl::MakeTexture(SDL_Surface* surface) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

void Canvas::Impl::Blit(SDL_Texture* texture, int x, int y, int w, int h) {
    // A copy goes to the renderer directly, so geometry queued earlier must be drawn first or it
    // would end up on top.
    Flush();
    const SDL_Rect to{x, y, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
}

Canvas::Impl::PaintedMesh Canvas::Impl::Paint(PixelBox area, float opacity,
                                              const std::function<void(cairo_t*)>& paint) {
    PaintedMesh painted;
    // With a compositor the picture stays in memory as premultiplied pixels; without one it
    // becomes a texture.
    if (compositor) {
        painted.over = WrapPremultiplied(PaintPicture(area, opacity, paint, Alpha::Premultiplied));
    } else if (SurfacePtr surface = PaintPicture(area, opacity, paint)) {
        painted.picture.texture = MakeTexture(surface.get());
    }
    // The size is recorded even when painting failed. The callers count the area either way, and
    // eviction subtracts width times height, so the two have to agree. A failed picture stays
    // cached as an empty one and Put draws nothing for it.
    painted.picture.width = area.width;
    painted.picture.height = area.height;
    return painted;
}

void Canvas::Impl::Put(const PaintedMesh& painted, int x, int y) {
    if (compositor) {
        if (!painted.over) return;
        // The compositor does not go through the batch, so the batch must reach the target first.
        // The clip is passed along explicitly.
        Flush();
        compositor->Over(painted.over, x, y, ClipBox());
    } else if (SDL_Texture* texture = painted.picture.texture.get()) {
        Blit(texture, x, y, painted.picture.width, painted.picture.height);
    }
}

// Sends a mesh to the batch, or on a software renderer paints it once and reuses the picture. The
// second route changes the mesh's colours in place, so a caller must not expect them to be
// unchanged afterwards.
void Canvas::Impl::DrawMesh(Mesh& mesh) {
    if (mesh.indices.empty()) return;
    if (!software) {
        Append(mesh, nullptr);
        return;
    }
    // Done before hashing, so saturation enters the key through the colours and needs no field of
    // its own.
    for (MeshVertex& v : mesh.vertices) v.color = Adjust(v.color);
    // Only the part inside the clip is painted. The size of that part is in the key, so a mesh
    // that is cut off differently gets a separate picture.
    const PixelBox area = Intersect(MeshBounds(mesh), ClipBox());
    if (area.empty()) return;
    const std::uint64_t key = HashMesh(mesh, area);
    auto found = meshes.find(key);
    if (found == meshes.end()) {
        PaintedMesh painted = Paint(area, 1, [&](cairo_t* cr) { AddMesh(cr, mesh); });
        // Must match what ForgetPainted and TrimPainted subtract for this entry.
        cachedPixels +=
            static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
        found = meshes.emplace(key, std::move(painted)).first;
    }
    found->second.picture.lastUsed = frame;
    Put(found->second, area.x, area.y);
}

void Canvas::Impl::DrawShape(const SpriteData& shape, const Affine2& map, Color tint) {
    // Without an override the outline scales with the height of the target: 1080 rows give 2.5 *
    // 1080 / 720 = 3.75 pixels.
    const float outline = outlineOverride > 0
                              ? outlineOverride
                              : kReferenceOutline * static_cast<float>(height) / kReferenceRows;
    const int step = SaturationStep();
    const auto placed = PlaceShape(shape, map, tint, step, outline);
    if (!placed) return;
    auto found = shapes.find(placed->key);
    if (found == shapes.end()) {
        // Painted at the saturation of its step, so that every use of the picture is alike.
        const float used = saturation;
        // Adjust reads the saturation member, so the member is swapped for the rounded value and
        // put back after the colours are made. At 0.51 the step is 16 and the picture is painted
        // at 0.5.
        saturation = static_cast<float>(step) / 32;
        const ShapeColors colors{Adjust(OutlineColorFor(tint)), Adjust(ShadeColorFor(tint)),
                                 Adjust(tint), Adjust(HighlightColorFor(tint))};
        saturation = used;
        const auto paint = [&](cairo_t* cr) {
            PaintShape(cr, shape, placed->linear, colors, outline);
        };
        const PixelBox bounds = ShapeBounds(shape, placed->linear);
        if (bounds.empty()) return;
        // The area is multiplied in 64 bits, so two large sides cannot overflow an int before the
        // comparison.
        if (bounds.width > kMaxCachedSide || bounds.height > kMaxCachedSide ||
            std::int64_t{bounds.width} * bounds.height > kMaxCachedArea) {
            // Only the part inside the clip, for this frame.
            const PixelBox shown = Intersect(
                {bounds.x + placed->pivotX, bounds.y + placed->pivotY, bounds.width, bounds.height},
                ClipBox());
            if (shown.empty()) return;
            // The visible box is in target pixels, while painting works relative to the pivot, so
            // the pivot is taken off again. Put still uses the target position.
            const PixelBox local{shown.x - placed->pivotX, shown.y - placed->pivotY, shown.width,
                                 shown.height};
            PaintedMesh once = Paint(local, tint.a, paint);
            Put(once, shown.x, shown.y);
            // SDL may copy the texture only when its commands are flushed: kept to the frame's end.
            if (once.picture.texture) oneFrame.push_back(std::move(once.picture.texture));
            return;
        }
        PaintedMesh painted = Paint(bounds, tint.a, paint);
        // The offset from the pivot is kept with the picture, so one picture serves any pivot
        // position. With an offset of -20, -30 and a pivot at 100, 50 it is put at 80, 20.
        painted.x = bounds.x;
        painted.y = bounds.y;
        cachedPixels +=
            static_cast<std::size_t>(bounds.width) * static_cast<std::size_t>(bounds.height);
        found = shapes.emplace(placed->key, std::move(painted)).first;
    }
    PaintedMesh& painted = found->second;
    painted.picture.lastUsed = frame;
    const int x = placed->pivotX + painted.x, y = placed->pivotY + painted.y;
    // Skips pictures wholly outside the target. The entry has already been stamped as used, so a
    // shape that hovers just outside stays cached.
    if (x >= width || y >= height || x + painted.picture.width <= 0 ||
        y + painted.picture.height <= 0)
        return;
    Put(painted, x, y);
}

// Finds or makes the texture of a picture near the requested size, or returns null if there is
// none. A hit or a new entry is stamped with the current frame, so the EndFrame of that frame will
// not drop it.
const Canvas::Impl::CachedTexture* Canvas::Impl::PictureTexture(const SpriteData& sprite,
                                                                float pixelWidth, float pixelHeight,
                                                                bool exact) {
    int w = 0, h = 0;
    // A ready-made picture has one size of its own, so the requested size is ignored and all draws
    // share an entry per saturation step.
    if (sprite.picture) {
        w = sprite.picture->width;
        h = sprite.picture->height;
    } else if (exact) {
        w = std::max(1, static_cast<int>(std::lround(pixelWidth)));
        h = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    } else {
        // The larger side sets the step; the other follows the picture's own proportions.
        const float aspect = sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 1;
        // For a sprite twice as wide as high, a request of 100 by 50 gives w = 104 and h = 52.
        // Only the larger request counts, so a caller may pass 0 for the other side.
        if (pixelWidth >= pixelHeight) {
            w = RoundUpToStep(pixelWidth);
            h = std::max(1, static_cast<int>(std::lround(w / aspect)));
        } else {
            h = RoundUpToStep(pixelHeight);
            w = std::max(1, static_cast<int>(std::lround(h * aspect)));
        }
    }
    const auto key = std::make_tuple(sprite.id, w, h, SaturationStep());
    auto found = pictures.find(key);
    if (found != pictures.end()) {
        found->second.lastUsed = frame;
        // An entry without a texture marks an earlier failure and is reported as null without
        // trying again.
        return found->second.texture ? &found->second : nullptr;
    }
    SurfacePtr surface;
    if (sprite.picture) {
        surface = SurfaceOf(*sprite.picture);
    } else {
        SurfacePtr raw = RasterizeSvg(sprite.svg, w, h);
        // DesaturateSurface works on RGBA32 only. The converted copy is made before reset frees
        // the old surface, as the argument is evaluated first.
        if (raw && raw->format->format != SDL_PIXELFORMAT_RGBA32)
            raw.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        surface = std::move(raw);
    }
    CachedTexture entry;
    entry.lastUsed = frame;
    if (surface) {
        DesaturateSurface(surface.get(), saturation);
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
        entry.width = surface->w;
        entry.height = surface->h;
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            // Sizes are rounded up to steps, so the picture is usually scaled a little when drawn.
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
    }
    // A picture that cannot be made is remembered as missing, so it is not retried every frame.
    auto& stored = pictures[key] = std::move(entry);
    return stored.texture ? &stored : nullptr;
}

// Caches what make produces, calling it only on a miss. A hit compares nothing but the key, so the
// key must cover everything that affects the look of the text. A failed make is stored as well and
// gives null until the entry expires.
const Canvas::Impl::CachedTexture* Canvas::Impl::TextTexture(
    std::string_view key, const std::function<SurfacePtr()>& make) {
    auto found = texts.find(key);
    if (found != texts.end()) {
        found->second.lastUsed = frame;
        return found->second.texture ? &found->second : nullptr;
    }
    CachedTexture entry;
    entry.lastUsed = frame;
    if (SurfacePtr surface = make()) {
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
        entry.width = surface->w;
        entry.height = surface->h;
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    auto& stored = texts[std::string(key)] = std::move(entry);
    return stored.texture ? &stored : nullptr;
}

void Canvas::Impl::BeginFrame() {
    ++frame;
    SDL_RenderGetLogicalSize(renderer, &savedLogicalWidth, &savedLogicalHeight);
    // With a logical size set, SDL would scale the coordinates, while the drawing code here counts
    // in output pixels. The caller's setting is put aside until EndFrame restores it.
    if (savedLogicalWidth || savedLogicalHeight) SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Clips left over from an earlier frame are discarded, on the stack and in the renderer
    // together, so the two agree.
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    // Saturation lasts for one frame and has to be set again after this call; the outline override
    // is kept.
    saturation = 1;
}

void Canvas::Impl::EndFrame() {
    // Must come first: the batch holds plain texture pointers, which the eviction below could
    // leave dangling, and its triangles still belong to the clip and scale now in force.
    Flush();
    if (!clips.empty()) {
        clips.clear();
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    if (savedLogicalWidth || savedLogicalHeight)
        SDL_RenderSetLogicalSize(renderer, savedLogicalWidth, savedLogicalHeight);
    Forget(pictures, frame, kPictureFrames);
    Forget(texts, frame, kTextFrames);
    ForgetPainted(shapes, frame, kShapeFrames, cachedPixels);
    ForgetPainted(meshes, frame, kMeshFrames, cachedPixels);
    // Meshes are trimmed before shapes. Both share one total, so shapes are evicted only if
    // dropping old meshes was not enough.
    TrimPainted(meshes, frame, kCachedPixelBudget, cachedPixels);
    TrimPainted(shapes, frame, kCachedPixelBudget, cachedPixels);
    oneFrame.clear();
}

std::optional<Picture> Canvas::Impl::ReadPixels(std::string* error) {
    // Without this, triangles still waiting in the batch would be absent from the result.
    Flush();
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(),
                             width * 4) != 0) {
        if (error) *error = std::string("cannot read the picture: ") + SDL_GetError();
        return std::nullopt;
    }
    return picture;
}

// ---- factory ---------------------------------------------------------------------------------

std::unique_ptr<Canvas> CanvasFactory::ForRenderer(SDL_Renderer* renderer) {
    auto impl = std::make_unique<Canvas::Impl>();
    // The renderer is borrowed: ownedRenderer stays empty, and the caller must keep the renderer
    // alive longer than the canvas. No compositor is made here, so painted pictures become
    // textures.
    impl->renderer = renderer;
    SDL_GetRendererOutputSize(renderer, &impl->width, &impl->height);
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer, it is treated as one that is not software.
    impl->snapToPixels =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    impl->software = impl->snapToPixels;
    return std::unique_ptr<Canvas>(new Canvas(std::move(impl)));
}

std::unique_ptr<Canvas> CanvasFactory::Headless(int width, int height, std::string* error) {
    auto impl = std::make_unique<Canvas::Impl>();
    // Each side must be from 1 to 16384; the check comes before anything is allocated.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error)
            *error =
                "cannot draw a picture of " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    impl->ownedSurface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (impl->ownedSurface)
        impl->ownedRenderer.reset(SDL_CreateSoftwareRenderer(impl->ownedSurface.get()));
    // Catches both failures, since the renderer is also missing when the surface could not be
    // made.
    if (!impl->ownedRenderer) {
        if (error) *error = std::string("no off-screen canvas: ") + SDL_GetError();
        return nullptr;
    }
    impl->renderer = impl->ownedRenderer.get();
    auto compositor = std::make_unique<TargetCompositor>(impl->renderer, impl->ownedSurface.get());
    // A compositor that is not ready is dropped, and painted pictures then take the texture route
    // as with a borrowed renderer.
    if (compositor->ok()) impl->compositor = std::move(compositor);
    impl->snapToPixels = true;
    impl->software = true;
    impl->width = width;
    impl->height = height;
    return std::unique_ptr<Canvas>(new Canvas(std::move(impl)));
}

// ---- Canvas ----------------------------------------------------------------------------------

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::~Canvas() {
    // Textures go before the renderer that made them (the members' order would free the
    // renderer last anyway; this keeps it explicit for borrowed renderers too).
    impl_->pictures.clear();
    impl_->texts.clear();
    impl_->shapes.clear();
    impl_->meshes.clear();
    impl_->oneFrame.clear();
    impl_->compositor.reset();
}

int Canvas::width() const {
    return impl_->width;
}
int Canvas::height() const {
    return impl_->height;
}
float Canvas::saturation() const {
    return impl_->saturation;
}
// The clamp keeps SaturationStep within 0 to 32 and stops Adjust from pushing colours beyond their
// original strength.
void Canvas::SetSaturation(float value) {
    impl_->saturation = std::clamp(value, 0.0f, 1.0f);
}
// Repeats the rule in Impl::DrawShape; the two must change together, or callers would measure with
// another outline than the one drawn.
float Canvas::outlinePixels() const {
    if (impl_->outlineOverride > 0) return impl_->outlineOverride;
    return kReferenceOutline * impl_->height / kReferenceRows;
}
// Zero or a negative value removes the override, and the outline follows the target's height
// again.
void Canvas::SetOutlinePixels(float pixels) {
    impl_->outlineOverride = std::max(pixels, 0.0f);
}

void Canvas::Clear(Color color) {
    // Triangles queued before the clear would otherwise be drawn after it and show on top.
    impl_->Flush();
    const SDL_Color c = impl_->ToSdl(color);
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl_->renderer);
}

void Canvas::FillTriangles(std::span<const CanvasVertex> vertices, std::span<const int> indices) {
    // The shared scratch mesh saves an allocation per call, and DrawMesh may alter its colours
    // without touching the caller's vertices.
    Mesh& mesh = impl_->scratch;
    mesh.Clear();
    for (const CanvasVertex& v : vertices) mesh.vertices.push_back({v.position, v.color, {}});
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < vertices.size()) mesh.indices.push_back(i);
    // Integer division cuts the list to whole triangles: 7 indices become 6.
    mesh.indices.resize(mesh.indices.size() / 3 * 3);
    impl_->DrawMesh(mesh);
}

void Canvas::FillConvexPolygon(std::span<const Vector2> points, Color color, bool antialias) {
    Mesh& mesh = impl_->scratch;
    mesh.Clear();
    AddConvexPolygon(mesh, points, std::vector<Color>(points.size(), color),
                     antialias ? 1.0f : 0.0f);
    impl_->DrawMesh(mesh);
}

void Canvas::FillRect(PixelRect r, Color color) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    FillConvexPolygon(corners, color, false);
}

void Canvas::FillVerticalGradient(PixelRect r, Color top, Color bottom) {
    if (r.width <= 0 || r.height <= 0) return;
    impl_->Flush();
    // One row of one colour per pixel row: exact, and the software renderer fills rows far
    // faster than it interpolates colours across triangles.
    const int y0 = static_cast<int>(std::floor(r.y)),
              y1 = static_cast<int>(std::ceil(r.y + r.height));
    const SDL_FRect row{r.x, 0, r.width, 1};
    for (int y = y0; y < y1; ++y) {
        // The colour is sampled at the middle of the row. With y = 10 and height 4, row 10 gets t
        // = 0.125 and row 13 gets 0.875. The clamp is for rows whose middle lies outside the
        // rectangle, and a height of 1 or less takes the colour halfway.
        const float t = r.height > 1 ? std::clamp((y + 0.5f - r.y) / r.height, 0.0f, 1.0f) : 0.5f;
        const SDL_Color c = impl_->ToSdl(Color::Lerp(top, bottom, t));
        // Opaque rows skip blending. The mode need not be restored, because Flush sets it before
        // drawing untextured geometry.
        SDL_SetRenderDrawBlendMode(impl_->renderer,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
        SDL_FRect line = row;
        line.y = static_cast<float>(y);
        SDL_RenderFillRectF(impl_->renderer, &line);
    }
}

void Canvas::FillRoundedRect(PixelRect r, float radius, Color fill, float outlineWidth,
                             Color outline) {
    if (r.width <= 0 || r.height <= 0) return;
    SpriteData box;
    box.shape = SpriteShape::RoundedBox;
    box.size = {r.width, r.height};
    box.pivot = {0, 0};
    // The radius is held to half the shorter side, where the corner arcs meet: a 40 by 20 box
    // asked for 15 gets 10.
    box.cornerRadius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    auto polygon = ShapeOutline(box, 1);
    // Local y grows upwards from the rectangle's bottom edge.
    for (Vector2& p : polygon) p = {r.x + p.x, r.y + r.height - p.y};
    Mesh& mesh = impl_->scratch;
    mesh.Clear();
    AddOutlinedPolygon(mesh, polygon, fill, outlineWidth, outline);
    impl_->DrawMesh(mesh);
}

void Canvas::DrawSprite(const Sprite& sprite, const Affine2& map, Color tint, float rasterPixels) {
    const SpriteData* data = sprite.data();
    if (!data || tint.a <= 0) return;
    if (data->shape != SpriteShape::Image) {
        impl_->DrawShape(*data, map, tint);
        return;
    }
    // The pivot is a fraction of the size, so this is the lower left corner in local units: size 2
    // by 4 with pivot 0.5, 0.5 gives -1, -2. Local y points up, so the top corners below are the
    // ones with size.y added.
    const Vector2 origin{-data->pivot.x * data->size.x, -data->pivot.y * data->size.y};
    const Vector2 tl = map.Apply(origin + Vector2{0, data->size.y});
    const Vector2 tr = map.Apply(origin + data->size);
    const Vector2 br = map.Apply(origin + Vector2{data->size.x, 0});
    const Vector2 bl = map.Apply(origin);
    const float w = (tr - tl).magnitude(), h = (bl - tl).magnitude();
    if (w < 0.25f || h < 0.25f) return;
    // Upright and not mirrored: an SVG picture made at exactly the size drawn, copied whole
    // pixels to whole pixels with the tint applied by the copy (small pictures such as particles
    // would otherwise be stretched from a shared one on every draw).
    const float tolerance = 1e-3f * std::max(w, h);
    if (data->picture == nullptr && std::abs(tr.y - tl.y) <= tolerance &&
        std::abs(bl.x - tl.x) <= tolerance && tr.x > tl.x && bl.y > tl.y) {
        // The edges are rounded rather than the size, so two sprites that share an edge at 10.4
        // both place it at 10, with no gap or overlap.
        const int x0 = static_cast<int>(std::lround(tl.x)),
                  y0 = static_cast<int>(std::lround(tl.y));
        const int x1 = static_cast<int>(std::lround(tr.x)),
                  y1 = static_cast<int>(std::lround(bl.y));
        if (x1 <= x0 || y1 <= y0) return;
        const auto* exact = impl_->PictureTexture(*data, static_cast<float>(x1 - x0),
                                                  static_cast<float>(y1 - y0), true);
        if (!exact) return;
        const SDL_Color c = impl_->ToSdl(tint);
        SDL_Texture* texture = exact->texture.get();
        // The tint is set on the cached texture, which other draws share, so it is put back to
        // white and full alpha after the copy.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        impl_->Blit(texture, x0, y0, x1 - x0, y1 - y0);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    // A given rasterPixels fixes the longer side of the picture whatever size is drawn, so a
    // sprite that changes size keeps using one texture. The 0 for the other side is filled in from
    // the proportions.
    const bool wide = data->size.x >= data->size.y;
    const auto* texture = rasterPixels > 0 ? impl_->PictureTexture(*data, wide ? rasterPixels : 0,
                                                                   wide ? 0 : rasterPixels)
                                           : impl_->PictureTexture(*data, w, h);
    if (!texture) return;
    const Vector2 corners[4] = {tl, tr, br, bl};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    impl_->AppendQuad(corners, uvs, tint, texture->texture.get());
}

void Canvas::DrawSpriteInRect(const Sprite& sprite, PixelRect r, Color tint, PixelRect source) {
    const SpriteData* data = sprite.data();
    if (!data || r.width <= 0 || r.height <= 0 || tint.a <= 0) return;
    if (data->shape != SpriteShape::Image) {
        // Local units around the pivot onto the rectangle, y turned downwards.
        const Vector2 size = data->size;
        if (size.x <= 0 || size.y <= 0) return;
        // The pivot lands at its fraction of the rectangle and the negative y scale turns local up
        // into screen up. With a width of 100, size.x of 2 and pivot 0.5, local x = -1 falls on
        // r.x and x = 1 on r.x + 100. The source rectangle has no part in this route.
        const float sx = r.width / size.x, sy = r.height / size.y;
        const Affine2 map{sx,
                          0,
                          0,
                          -sy,
                          r.x + data->pivot.x * r.width,
                          r.y + r.height - data->pivot.y * r.height};
        DrawSprite(sprite, map, tint);
        return;
    }
    // The source is given in fractions of the picture, so the whole picture is made large enough
    // for the visible part to be sharp: a quarter of the width shown across 50 pixels asks for
    // 200. The lower bound avoids dividing by zero.
    const auto* texture = impl_->PictureTexture(*data, r.width / std::max(source.width, 1e-3f),
                                                r.height / std::max(source.height, 1e-3f));
    if (!texture) return;
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const float u0 = source.x, v0 = source.y, u1 = source.x + source.width,
                v1 = source.y + source.height;
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    impl_->AppendQuad(corners, uvs, tint, texture->texture.get());
}

void Canvas::DrawText(std::string_view utf8, Vector2 topLeft, float pixelSize, bool bold,
                      Color color) {
    TextPainter::Draw(*this, utf8, topLeft, pixelSize, bold, color);
}

void Canvas::PushClip(PixelRect r) {
    impl_->Flush();
    // Rounded outwards so that partly covered pixels stay visible: x = 10.4 with width 5.2 becomes
    // x = 10 and width 6. A negative size ends up as 0.
    SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), 0, 0};
    rect.w = std::max(0, static_cast<int>(std::ceil(r.x + r.width)) - rect.x);
    rect.h = std::max(0, static_cast<int>(std::ceil(r.y + r.height)) - rect.y);
    if (!impl_->clips.empty()) {
        SDL_Rect both{};
        // With no overlap an empty rectangle is stored, so clips pushed on top of it stay empty
        // too.
        if (!SDL_IntersectRect(&impl_->clips.back(), &rect, &both)) both = {rect.x, rect.y, 0, 0};
        rect = both;
    }
    impl_->clips.push_back(rect);
    // SDL treats an empty clip rectangle as no clip at all; one pixel off-target clips everything.
    const SDL_Rect applied = rect.w > 0 && rect.h > 0 ? rect : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(impl_->renderer, &applied);
}

void Canvas::PopClip() {
    // A pop without a matching push does nothing.
    if (impl_->clips.empty()) return;
    impl_->Flush();
    impl_->clips.pop_back();
    if (impl_->clips.empty()) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
    } else {
        const SDL_Rect r = impl_->clips.back();
        const SDL_Rect applied = r.w > 0 && r.h > 0 ? r : SDL_Rect{-2, -2, 1, 1};
        SDL_RenderSetClipRect(impl_->renderer, &applied);
    }
}

// Needed before other code draws on the same renderer directly, as triangles still waiting in the
// batch would otherwise appear on top of that drawing.
void Canvas::Flush() {
    impl_->Flush();
}

}  // namespace crashlab
