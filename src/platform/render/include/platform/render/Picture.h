#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top, left to right. Frames read back from
// a renderer, off-screen captures and decoded PNG files all come as one.
#include <cstdint>
#include <vector>

namespace crashlab {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Picture&) const = default;
};

}  // namespace crashlab
