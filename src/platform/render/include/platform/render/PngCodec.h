#pragma once
// PNG files to and from pictures in memory (libpng does the coding). Level thumbnails and
// screenshots travel as these bytes; pictures from other players' files come back through
// DecodePng, so it refuses anything that is not a PNG of a sane size.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace crashlab {

// Pictures wider or taller than this are refused when decoding: far beyond any screen or
// thumbnail the game makes, and small enough that decoding cannot exhaust memory.
inline constexpr int kMaxPngSide = 8192;

// An RGBA PNG (alpha kept). Fails only on an empty or inconsistent picture, or when the coder
// runs out of memory.
std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture,
                                                   std::string* error = nullptr);

// Any PNG (palette, grey, RGB, with or without alpha) as RGBA; nullopt with a reason for bytes
// that are not a PNG, a damaged file or one larger than kMaxPngSide.
std::optional<Picture> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace crashlab
