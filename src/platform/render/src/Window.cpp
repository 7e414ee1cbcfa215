#include "platform/render/Window.h"

#include <SDL.h>

#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace crashlab {
namespace {

static_assert(sizeof(Rgba) == 4, "Rgba must match SDL's RGBA32 byte layout");

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool IsSet(const char* value) {
    return value && *value;
}

// A headless window starts none of SDL's parts: any of them would first open SDL's session-bus
// support (libdbus and seven libraries more, and a bus connection) at every start. Ctrl-C and
// SIGTERM then end the run through this flag, as SDL's quit event does for a window.
volatile std::sig_atomic_t stopSignalled = 0;

void NoteStopSignal(int) {
    stopSignalled = 1;
}

// Only where the signal still has its default action (as SDL does): a parent that ignores
// SIGINT, or a program with its own handler, keeps its choice.
void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction stop {};
        stop.sa_handler = NoteStopSignal;
        sigemptyset(&stop.sa_mask);
        sigaction(signal, &stop, nullptr);
    }
}

// SDL opens libdbus when its video starts and closes it again when no session bus answers,
// which leaves what libdbus kept from the failed connection unreachable: a leak to every leak
// checker, and a reload should anything start SDL's video again. Held for the program's life.
void HoldLibDBus() {
    static void* const held = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    (void)held;
}

// Must run before SDL starts its video part: SDL reads the driver choice only then.
void AskForVideoDriver(bool headless) {
    auto driver = ChooseVideoDriver(headless, std::getenv("SDL_VIDEODRIVER"),
                                    std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
}

SDL_Color ToSdl(Rgba c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

void ScalePointer(SDL_Event& event, float scale) {
    auto scaled = [scale](Sint32 v) { return static_cast<Sint32>(static_cast<float>(v) * scale); };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            event.motion.x = scaled(event.motion.x);
            event.motion.y = scaled(event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.x = scaled(event.button.x);
            event.button.y = scaled(event.button.y);
            break;
        default:
            break;
    }
}

}  // namespace

std::optional<std::string> ChooseVideoDriver(bool headless, const char* userDriver,
                                             const char* x11Display, const char* waylandDisplay) {
    if (IsSet(userDriver)) return std::nullopt;
    if (headless) return "dummy";
    if (IsSet(x11Display)) return "x11";
    if (IsSet(waylandDisplay)) return "wayland";
    // No display named: X11 fails at once with a plain reason, and the game goes headless.
    return "x11";
}

WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable) {
    // Room for the title bar and borders the window manager adds around the drawable area.
    constexpr int kFrameMarginX = 16, kFrameMarginY = 64;
    const WindowSize least = Window::kMinimumSize;
    const double roomW = std::max(usable.width - kFrameMarginX, least.width);
    const double roomH = std::max(usable.height - kFrameMarginY, least.height);
    const double w = std::max(wanted.width, least.width);
    const double h = std::max(wanted.height, least.height);
    const double shrink = std::min({1.0, roomW / w, roomH / h});
    return {std::max(static_cast<int>(w * shrink), least.width),
            std::max(static_cast<int>(h * shrink), least.height)};
}

std::unique_ptr<Window> Window::OpenWindowed(std::optional<WindowSize> size, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    AskForVideoDriver(false);
    HoldLibDBus();
    // On failure SDL undoes the parts it had started, so there is nothing to quit.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) {
        Fail(error, SDL_GetError());
        return nullptr;
    }
    w->subsystems_ = SDL_INIT_EVENTS | SDL_INIT_VIDEO;

    WindowSize wanted = size.value_or(WindowSize{kLogicalWidth, kLogicalHeight});
    SDL_Rect usable{0, 0, 0, 0};
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        wanted = FitWindowToDisplay(wanted, {usable.w, usable.h});
        // Centred in the usable area (clear of panels and docks), the frame included.
        x = usable.x + (usable.w - wanted.width) / 2;
        y = usable.y + std::max((usable.h - wanted.height) / 2, 32);
    }
    w->window_ = SDL_CreateWindow("Crashlab", x, y, wanted.width, wanted.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        Fail(error, SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kMinimumSize.width, kMinimumSize.height);
    if (!w->CreateRenderer(error)) return nullptr;
    return w;
}

std::unique_ptr<Window> Window::OpenHeadless(bool withCanvas, std::optional<WindowSize> size,
                                             std::string* error) {
    std::unique_ptr<Window> w(new Window());
    if (size) w->canvasSize_ = {std::max(size->width, 1), std::max(size->height, 1)};
    // The interface and the pointer work in the canvas's pixels.
    Input::SetScreenSize(w->canvasSize_.width, w->canvasSize_.height);
    // Nothing here starts SDL's video, but whatever does later must not probe for a display.
    AskForVideoDriver(true);
    CatchStopSignals();
    if (withCanvas && !w->CreateRenderer(error)) return nullptr;
    return w;
}

bool Window::CreateRenderer(std::string* error) {
    if (window_) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() +
                         "); drawing in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    } else {
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, canvasSize_.width, canvasSize_.height, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        if (!canvas_) return Fail(error, std::string("no off-screen canvas: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    }
    if (!renderer_) return Fail(error, std::string("no renderer: ") + SDL_GetError());

    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = window_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // No logical size: cameras and the interface scale themselves to the real drawable, so a
    // 16:10 or 21:9 window gets a wider view instead of black bars, sharp at any pixel density.
    return true;
}

std::optional<WindowSize> Window::restoredSize() const {
    if (!window_) return canvasSize_;
    const uint32_t flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))
        return std::nullopt;
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    // The last user of SDL also releases what the subsystems leave behind (hints, error state).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool Window::PumpEvents(Engine& engine) {
    // Input and the interface work in drawable pixels; SDL reports the pointer in window points,
    // which differ on high-density screens.
    float pointScale = 1;
    if (window_ && renderer_) {
        int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
        if (pointsW > 0 && pixelsW > 0) pointScale = static_cast<float>(pixelsW) / pointsW;
        if (pixelsW > 0 && pixelsH > 0) Input::SetScreenSize(pixelsW, pixelsH);
    } else if (!window_) {
        // Headless: the canvas's size, told every frame, since the input system of an engine
        // made after the window opened has not heard it (a tall --size would take pointers as
        // 1280 x 720 pixels).
        Input::SetScreenSize(canvasSize_.width, canvasSize_.height);
    }
    if (stopSignalled) quit_ = true;
    if (!subsystems_) return !quit_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (pointScale != 1) ScalePointer(event, pointScale);
        FeedSdlEvent(event);
        if (event.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (event.type != SDL_WINDOWEVENT) continue;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST: {
                const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                // Window managers may repeat focus events; behaviours hear only real changes.
                if (focused != focused_) engine.SetApplicationFocus(focused);
                focused_ = focused;
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!minimised_) engine.SetApplicationPause(true);
                minimised_ = true;
                break;
            // A minimised window may come back maximised, with no "restored" event.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (minimised_) engine.SetApplicationPause(false);
                minimised_ = false;
                break;
            default:
                break;
        }
    }
    return !quit_;
}

void Window::BeginFrame() {
    if (!renderer_) return;
    // Cleared first so no pixel of the last frame survives a change of window size.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawBackdrop();
}

void Window::DrawBackdrop() {
    int outW = kLogicalWidth, outH = kLogicalHeight;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Color top = ToSdl(kSkyTop), bottom = ToSdl(kSkyBottom);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        // In software one filled row per pixel row: SDL's triangle path would visit every pixel
        // with a division per colour.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        auto mix = [](Uint8 a, Uint8 b, float t) {
            return static_cast<Uint8>(std::lround(a + (b - a) * t));
        };
        for (int y = 0; y < outH; ++y) {
            const float t =
                outH > 1 ? (static_cast<float>(y) + 0.5f) / static_cast<float>(outH) : 0;
            SDL_SetRenderDrawColor(renderer_, mix(top.r, bottom.r, t), mix(top.g, bottom.g, t),
                                   mix(top.b, bottom.b, t), 255);
            const SDL_Rect row{0, y, outW, 1};
            SDL_RenderFillRect(renderer_, &row);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    const float w = static_cast<float>(outW), h = static_cast<float>(outH);
    const SDL_Vertex corners[4] = {
        {{0, 0}, top, {0, 0}},
        {{w, 0}, top, {0, 0}},
        {{w, h}, bottom, {0, 0}},
        {{0, h}, bottom, {0, 0}},
    };
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, corners, 4, triangles, 6);
}

void Window::Present() {
    // On the canvas this only flushes queued drawing; nothing is shown.
    if (renderer_) SDL_RenderPresent(renderer_);
}

std::optional<Picture> Window::ReadFrame(std::string* error) {
    if (!renderer_) {
        Fail(error, "nothing is drawn in a headless run without a canvas");
        return std::nullopt;
    }
    Picture picture;
    if (SDL_GetRendererOutputSize(renderer_, &picture.width, &picture.height) != 0) {
        Fail(error, std::string("cannot read the frame size: ") + SDL_GetError());
        return std::nullopt;
    }
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);

    // With a logical size SDL reads only the letterboxed area; the picture shows the whole
    // drawable, bars included, so the logical size is lifted for the read.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          picture.pixels.data(), picture.width * 4);
    const std::string readError = read != 0 ? SDL_GetError() : "";
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    if (read != 0) {
        Fail(error, "cannot read the frame: " + readError);
        return std::nullopt;
    }
    return picture;
}

bool Window::SaveFrameAsBmp(const std::filesystem::path& file, std::string* error) {
    auto picture = ReadFrame(error);
    if (!picture) return false;
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels.data(), picture->width, picture->height,
                                           32, picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    // Plain 24-bit BMP: every viewer reads it, and the frame has no transparency to keep.
    SDL_Surface* rgb = rgba ? SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_BGR24, 0) : nullptr;
    const bool saved = rgb && SDL_SaveBMP(rgb, file.c_str()) == 0;
    if (!saved) Fail(error, "cannot save " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
    return saved;
}

}  // namespace crashlab
