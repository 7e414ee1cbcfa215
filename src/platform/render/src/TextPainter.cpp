/*
 * Measures and draws UTF-8 text with SDL_ttf in a regular and a bold face. The public calls turn
 * the pixel size into a whole one and ask the shared Fonts object for that font; without one they
 * give zero or draw nothing. Measure and Draw split text with the same line walker and step by the
 * same line skip, so measured heights match what is drawn. Draw hands the canvas a key for each
 * line that is not empty, with a function that makes its surface.
 */
#include "platform/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "CanvasSdl.h"
#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// Installed by the fonts-dejavu-core package.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// Rounds to the nearest whole size, then clamps: 12.5 gives 13, 0.2 gives 1 and 900 gives 512.
// Measuring and drawing both go through here, so they agree on the font used.
int WholeSize(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinSize, kMaxSize);
}

// The two faces, read once into memory, opened at each size that is asked for.
class Fonts {
  public:
    // The first call loads both font files; a failure is kept in the object and not tried again.
    static Fonts& Get() {
        static Fonts fonts;
        return fonts;
    }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // The returned font stays owned by this object and is shared by later calls, so callers must
    // not close it. Null means that the files did not load or this size did not open.
    TTF_Font* At(int size, bool bold) {
        if (!ok_) return nullptr;
        auto key = std::make_pair(bold, size);
        auto found = open_.find(key);
        if (found != open_.end()) return found->second;
        const std::string& bytes = bold ? bold_ : regular_;
        // The stream reads straight from the string's memory without a copy. The 1 passed below
        // hands the stream to SDL_ttf, which closes it even when opening fails.
        SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        TTF_Font* font = in ? TTF_OpenFontRW(in, 1, size) : nullptr;
        if (!font)
            Log::Error(std::string("cannot open the font at size ") + std::to_string(size) + ": " +
                       TTF_GetError());
        // A failed open is stored as null too, so a size that cannot be opened is logged once and
        // not tried again every frame.
        open_[key] = font;
        return font;
    }

    // Fonts are closed before the library shuts down, and while the byte strings still exist,
    // since members are destroyed only after this body.
    ~Fonts() {
        for (auto& [key, font] : open_)
            if (font) TTF_CloseFont(font);
        if (initialised_) TTF_Quit();
    }

  private:
    Fonts() {
        if (TTF_Init() != 0) {
            Fail(std::string("cannot start the font library: ") + TTF_GetError());
            return;
        }
        initialised_ = true;
        std::string why;
        auto regular = Files::ReadAll(std::string(kFontFolder) + kRegularFile, &why);
        // The bold file is read only after the regular one succeeded, so `why` keeps the reason of
        // the first failure.
        auto bold =
            regular ? Files::ReadAll(std::string(kFontFolder) + kBoldFile, &why) : std::nullopt;
        if (!regular || !bold) {
            Fail("cannot read the DejaVu fonts (package fonts-dejavu-core): " + why);
            return;
        }
        regular_ = std::move(*regular);
        bold_ = std::move(*bold);
        ok_ = true;
    }
    void Fail(std::string message) {
        error_ = std::move(message);
        Log::Error(error_);
    }

    bool initialised_ = false;
    bool ok_ = false;
    std::string error_;
    std::string regular_, bold_;  // TTF_OpenFontRW reads from these for as long as fonts are open
    std::map<std::pair<bool, int>, TTF_Font*> open_;
};

// Visits the pieces between newlines, empty ones included: "a\n\nb" gives "a", "" and "b", and
// "a\n" gives "a" and "". Empty text is one empty line, so it still measures one line high.
template <class F>
void ForEachLine(std::string_view text, F&& visit) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        visit(text.substr(start,
                          end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// The surface's alpha times a / 255 (TTF's blended text is ARGB8888).
void ScaleAlpha(SDL_Surface* surface, std::uint8_t a) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Adding 127 before dividing rounds to the nearest value: alpha 200 with a = 128 gives
            // 25727 / 255 = 100. The colour bits stay as they are because the alpha is straight,
            // not premultiplied.
            const std::uint32_t alpha = ((row[x] >> 24) * a + 127) / 255;
            row[x] = (alpha << 24) | (row[x] & 0xFFFFFF);
        }
    }
    if (locked) SDL_UnlockSurface(surface);
}

}  // namespace

bool TextPainter::Available(std::string* error) {
    Fonts& fonts = Fonts::Get();
    if (!fonts.ok() && error) *error = fonts.error();
    return fonts.ok();
}

float TextPainter::LineHeight(float pixelSize, bool bold) {
    TTF_Font* font = Fonts::Get().At(WholeSize(pixelSize), bold);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

float TextPainter::Ascent(float pixelSize, bool bold) {
    TTF_Font* font = Fonts::Get().At(WholeSize(pixelSize), bold);
    return font ? static_cast<float>(TTF_FontAscent(font)) : 0;
}

Vector2 TextPainter::Measure(std::string_view utf8, float pixelSize, bool bold) {
    TTF_Font* font = Fonts::Get().At(WholeSize(pixelSize), bold);
    if (!font) return {};
    int widest = 0, lines = 0;
    std::string line;
    ForEachLine(utf8, [&](std::string_view part) {
        // Counted before the empty check, so blank lines add height but no width.
        ++lines;
        if (part.empty()) return;
        // SDL_ttf wants a terminated string, which a piece of a view is not; the buffer is reused
        // between lines.
        line.assign(part);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    });
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

void TextPainter::Draw(Canvas& canvas, std::string_view utf8, Vector2 topLeft, float pixelSize,
                       bool bold, Color color) {
    const int size = WholeSize(pixelSize);
    TTF_Font* font = Fonts::Get().At(size, bold);
    if (!font || color.a <= 0) return;
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    Canvas::Impl& impl = canvas.impl();
    // Each line is made in its colour, so that drawing it is a plain copy.
    const SDL_Color ink = impl.ToSdl(color);
    std::string key;
    float y = topLeft.y;
    ForEachLine(utf8, [&](std::string_view line) {
        if (!line.empty()) {
            // The key holds all that shapes the pixels: bold at size 24 starts "b24:", then four
            // raw colour bytes, ":" and the line. The colour bytes may be zero, so the key must be
            // handled by length, not as a C string.
            key.assign(bold ? "b" : "r").append(std::to_string(size)).append(":");
            for (std::uint8_t channel : {ink.r, ink.g, ink.b, ink.a})
                key.push_back(static_cast<char>(channel));
            key.append(":").append(line);
            const auto* texture = impl.TextTexture(key, [&]() -> SurfacePtr {
                const std::string text(line);
                // Glyphs are rendered opaque, and the ink's alpha is multiplied in afterwards,
                // keeping their smoothed edges in proportion.
                SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(),
                                                          SDL_Color{ink.r, ink.g, ink.b, 255}));
                if (surface && ink.a < 255) {
                    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
                    ScaleAlpha(surface.get(), ink.a);
                }
                return surface;
            });
            if (texture) {
                // Whole pixels keep the glyphs as crisp as the font rasteriser drew them.
                impl.Blit(texture->texture.get(), static_cast<int>(std::round(topLeft.x)),
                          static_cast<int>(std::round(y)), texture->width, texture->height);
            }
        }
        // Moves on even when the line was empty or got no texture, so the lines below keep their
        // places.
        y += lineHeight;
    });
}

}  // namespace crashlab
