#pragma once
// Text in DejaVu Sans and DejaVu Sans Bold (SDL2_ttf), the game's one typeface. Sizes are the
// font's em size in pixels, rounded to whole pixels. Text is UTF-8; '\n' starts a new line.
//
// Measuring needs no window or canvas, so UI layout works in tests and headless runs. Drawing
// keeps each line's picture in the canvas's cache, so unchanged labels cost one textured quad a
// frame.
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace crashlab {

class Canvas;

class TextPainter {
  public:
    // Width of the widest line and height of all lines (line count × LineHeight), in pixels.
    static Vector2 Measure(std::string_view utf8, float pixelSize, bool bold = false);
    // Distance from one line's top to the next line's top.
    static float LineHeight(float pixelSize, bool bold = false);
    // Distance from a line's top to its baseline.
    static float Ascent(float pixelSize, bool bold = false);

    // Draws with the top-left corner of the first line at `topLeft` (canvas pixels).
    static void Draw(Canvas& canvas, std::string_view utf8, Vector2 topLeft, float pixelSize,
                     bool bold, Color color);

    // Whether both faces load; the reason in `error` when not. A missing font is also logged once,
    // and text then measures as zero and draws nothing.
    static bool Available(std::string* error = nullptr);
};

}  // namespace crashlab
