#pragma once
// The game's window and SDL's event queue. Besides the renderer, this is the only code that talks
// to SDL's video and event parts. Until a game scene draws, every frame shows the day-sky
// backdrop.
//
// A frame: PumpEvents, BeginFrame (backdrop), the engine's Tick (systems draw), Present.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace crashlab {

class Engine;

// The SDL video driver to ask for, or nullopt to leave SDL's choice alone. A driver the user names
// in SDL_VIDEODRIVER always wins. Otherwise a window goes to the display the environment names
// (X11 first, as SDL 2 itself prefers), and a headless run gets the dummy driver. Left to itself,
// SDL would settle on its invisible off-screen driver when there is no display, and complain
// about XDG_RUNTIME_DIR while probing for Wayland.
std::optional<std::string> ChooseVideoDriver(bool headless, const char* userDriver,
                                             const char* x11Display, const char* waylandDisplay);

// A size in window points (a window) or pixels (a headless canvas).
struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window's size on a display whose usable area is `usable`: the wanted size, shrunk with its
// proportions kept until it fits inside the usable area less a margin for the window's frame, and
// never below the smallest size a window may take.
WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable);

class Window {
  public:
    // The size the game draws in, whatever the window's size and pixel density.
    static constexpr int kLogicalWidth = 1280;
    static constexpr int kLogicalHeight = 720;
    // The backdrop: day sky, from the top edge to the bottom edge.
    static constexpr Rgba kSkyTop{0x8F, 0xD3, 0xFF, 0xFF};
    static constexpr Rgba kSkyBottom{0xE8, 0xF6, 0xFF, 0xFF};

    // Starts SDL's video and opens the resizable, high-DPI aware window "Crashlab" with an
    // accelerated vsync renderer, or a software one when no accelerated renderer works. Returns
    // nullptr with SDL's reason when there is no display.
    // `size` is the wanted size in points (the logical size when absent); the window is fitted to
    // the display it opens on and centred there.
    static std::unique_ptr<Window> OpenWindowed(std::optional<WindowSize> size = std::nullopt,
                                                std::string* error = nullptr);
    // No window, only SDL's event queue, so that SIGINT and SIGTERM still end the loop. With a
    // canvas, frames are drawn into an off-screen software surface of the logical size and can be
    // read back; without one, drawing is skipped.
    // `size` is the canvas's size in pixels (the logical size when absent).
    static std::unique_ptr<Window> OpenHeadless(bool withCanvas,
                                                std::optional<WindowSize> size = std::nullopt,
                                                std::string* error = nullptr);
    // The smallest window: a quarter of the logical size each way.
    static constexpr WindowSize kMinimumSize{kLogicalWidth / 4, kLogicalHeight / 4};
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const { return window_ == nullptr; }
    // The window's size in points now (not maximised or full screen: the size it was given or
    // dragged to), or the canvas's size.
    std::optional<WindowSize> restoredSize() const;
    // True when Present waits for the display, so the loop needs no pacing of its own.
    bool presentWaitsForDisplay() const { return vsync_ && !minimised_; }
    bool minimised() const { return minimised_; }

    // Handles every pending event. Focus changes go to Engine::SetApplicationFocus, minimising
    // and restoring to Engine::SetApplicationPause. Returns false once a quit was asked for (the
    // window closed, SIGINT, SIGTERM); it stays false.
    bool PumpEvents(Engine& engine);

    void BeginFrame();
    void Present();

    // The frame drawn so far (call before Present): the whole drawable area in its own pixels.
    std::optional<Picture> ReadFrame(std::string* error = nullptr);
    bool SaveFrameAsBmp(const std::filesystem::path& file, std::string* error = nullptr);

    // What the frame is drawn with: the window's renderer or the headless canvas's software
    // renderer; nullptr in a headless run without a canvas. The game's RenderSystem draws here.
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    Window() = default;
    bool CreateRenderer(std::string* error);
    void DrawBackdrop();

    std::uint32_t subsystems_ = 0;  // the SDL parts this window started
    SDL_Window* window_ = nullptr;
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool quit_ = false;
    WindowSize canvasSize_{kLogicalWidth, kLogicalHeight};
};

}  // namespace crashlab
