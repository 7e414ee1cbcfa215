#include "platform/render/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace crashlab {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// libpng reports an error by calling this and then jumping back to the setjmp of the call in
// progress, so the reason is kept in a plain buffer that outlives the jump.
struct PngMessage {
    char text[160] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    if (auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png))) {
        std::strncpy(kept->text, message ? message : "unknown error", sizeof kept->text - 1);
        kept->text[sizeof kept->text - 1] = '\0';
    }
    png_longjmp(png, 1);
}

// Warnings (an unknown or damaged ancillary chunk) do not stop the picture; nothing is printed.
void OnPngWarning(png_structp, png_const_charp) {}

// Everything written is appended to the vector behind the stream.
void WriteToVector(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

struct ByteReader {
    const std::uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

void ReadFromBytes(png_structp png, png_bytep out, size_t size) {
    auto* in = static_cast<ByteReader*>(png_get_io_ptr(png));
    if (size > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, size);
    in->at += size;
}

// The setjmp frames: libpng's errors land here by longjmp, so between setjmp and any libpng call
// there is no C++ object with a destructor (the structs and the pixels belong to the callers).

// An 8-bit RGBA image, not interlaced, with libpng's default filters and compression.
bool WriteRgba(png_structp png, png_infop info, const Picture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(
                               picture.pixels.data() + static_cast<size_t>(y) * picture.width));
    png_write_end(png, info);
    return true;
}

// Any colour type and depth as 8-bit RGBA: 16-bit channels keep their high byte, palettes,
// grey and the transparent colour of tRNS are expanded, a missing alpha is opaque. No gamma is
// applied, so the stored values come back as they are.
bool ReadRgba(png_structp png, png_infop info, Picture* picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(picture->width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(picture->height))
        png_error(png, "the header changed while reading");
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(picture->width) * sizeof(Rgba))
        png_error(png, "unexpected row size after conversion");
    // Each pass of an interlaced file fills in more pixels of the same rows.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < picture->height; ++y)
            png_read_row(png,
                         reinterpret_cast<png_bytep>(picture->pixels.data() +
                                                     static_cast<size_t>(y) * picture->width),
                         nullptr);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture, std::string* error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        Fail(error, "cannot encode an empty or inconsistent picture as PNG");
        return std::nullopt;
    }
    PngMessage message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> bytes;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &bytes, WriteToVector, FlushNothing);
        written = WriteRgba(png, info, picture);
    } else {
        std::strcpy(message.text, "out of memory");
    }
    png_destroy_write_struct(&png, &info);
    if (!written) {
        Fail(error, std::string("cannot encode PNG: ") + message.text);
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
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width) * height);

    PngMessage message;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    ByteReader reader{bytes.data(), bytes.size(), 0};
    bool read = false;
    if (info) {
        png_set_read_fn(png, &reader, ReadFromBytes);
        read = ReadRgba(png, info, &picture);
    } else {
        std::strcpy(message.text, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        Fail(error, std::string("damaged PNG: ") + message.text);
        return std::nullopt;
    }
    return picture;
}

}  // namespace crashlab
