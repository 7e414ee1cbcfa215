#include "platform/render/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "SdlSurfaces.h"

namespace crashlab {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// SDL2 has no growable memory stream; this one appends everything written to a vector.
SDL_RWops* OpenVectorWriter(std::vector<std::uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* v = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture, std::string* error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        Fail(error, "cannot encode an empty or inconsistent picture as PNG");
        return std::nullopt;
    }
    SurfacePtr surface = SurfaceOf(picture);
    if (!surface) {
        Fail(error, std::string("cannot encode PNG: ") + SDL_GetError());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    SDL_RWops* out = OpenVectorWriter(&bytes);
    if (!out || IMG_SavePNG_RW(surface.get(), out, 1) != 0) {
        Fail(error, std::string("cannot encode PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    // The signature and the header chunk (its width and height) come first in every PNG.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        Fail(error, "not a PNG file");
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian32(bytes.data() + 16);
    const std::uint32_t height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) {
        Fail(error, "PNG of " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels refused (at most " + std::to_string(kMaxPngSide) + " a side)");
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
        Fail(error, "PNG file too large");
        return std::nullopt;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr loaded(in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr);
    if (!loaded) {
        Fail(error, std::string("damaged PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    auto picture = PictureOf(loaded.get());
    if (!picture) Fail(error, std::string("cannot convert the PNG: ") + SDL_GetError());
    return picture;
}

}  // namespace crashlab
