#pragma once
// The size of the screen the game draws on, in pixels: the window's drawable area, or the
// headless canvas. With nothing to draw on (a headless run without a canvas, or tests) it is the
// game's logical size, 1280 × 720, so layout and screen-point maths still have a screen.
namespace crashlab {

class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace crashlab
