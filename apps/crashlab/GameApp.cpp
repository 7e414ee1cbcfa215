#include "GameApp.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "FramePacer.h"
#include "GameComponents.h"
#include "platform/AudioDevice.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/PngCodec.h"
#include "platform/Random.h"
#include "platform/RenderDemo.h"
#include "platform/RenderSystem.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace crashlab {
namespace {

constexpr double kFramesPerSecond = 60.0;

// Applies the folder options. Returns false when the game cannot run with them; the reason is
// already in the log.
bool UseFolders(const GameOptions& options) {
    if (options.dataDir) Files::SetDataFolder(*options.dataDir);
    if (!Files::DataFolder()) return false;  // Files has said why
    if (options.contentDir) {
        std::error_code ec;
        const auto status = std::filesystem::status(*options.contentDir, ec);
        if (ec || !std::filesystem::is_directory(status)) {
            Log::Error("cannot use the content folder " + options.contentDir->string() + ": " +
                       (ec ? ec.message() : "not a folder"));
            return false;
        }
        Files::SetContentFolder(*options.contentDir);
    }
    return true;
}

std::unique_ptr<Window> OpenWindow(const GameOptions& options) {
    std::string error;
    if (!options.headless) {
        if (auto window = Window::OpenWindowed(&error)) return window;
        Log::Info("crashlab: no display available (" + error +
                  "); running headless. Use --headless to start without a window.");
    }
    // Only a screenshot needs the frames drawn; otherwise a headless frame skips drawing.
    auto window = Window::OpenHeadless(options.screenshot.has_value(), &error);
    if (!window) Log::Error("cannot start SDL: " + error);
    return window;
}

// The screen as the player sees it (main camera and interface), as a PNG file.
bool SaveScreenshot(RenderSystem& renderer, const std::filesystem::path& file) {
    std::string error;
    auto picture = renderer.CaptureScreen(&error);
    auto png = picture ? EncodePng(*picture, &error) : std::nullopt;
    if (!png) {
        Log::Error("cannot take the screenshot: " + error);
        return false;
    }
    return Files::AtomicSave(file, std::as_bytes(std::span(*png)));
}

}  // namespace

int RunGame(const GameOptions& options) {
    if (!UseFolders(options)) return kExitFailure;
    std::unique_ptr<Window> window = OpenWindow(options);
    if (!window) return kExitFailure;

    // A headless run of a fixed length is a scripted run: every frame is exactly one 60th of a
    // second of game time, whatever the machine's speed, and nothing waits for real time.
    const bool steppedClock = window->headless() && options.frames;
    TestClock stepClock;
    Engine engine(steppedClock ? &stepClock : nullptr);

    RenderSystem renderer(engine);
    renderer.AttachWindow(*window);
    // Headless runs are silent; a window plays through the speakers, or silently when there are
    // none (the device says so once).
    AudioDevice audio(engine,
                      {.output = window->headless() ? AudioOutput::Silent : AudioOutput::Speakers});
    RegisterGameComponents();
    if (options.input) {
        std::string error;
        auto script = InputScript::Load(*options.input, &error);
        if (!script) {
            Log::Error("cannot play the input script: " + error);
            return kExitFailure;
        }
        Input::PlayScript(std::move(*script));
    }

    // Seeded once the engine is up, so nothing done while starting moves the sequence on.
    if (options.seed) Random::InitState(*options.seed);
    if (options.demo) BuildRenderDemo();

    FramePacer pacer(kFramesPerSecond);
    for (std::uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (!window->PumpEvents(engine)) break;
        audio.SetPaused(window->minimised());
        if (steppedClock) stepClock.Advance(1.0 / kFramesPerSecond);
        window->BeginFrame();
        engine.Tick();
        if (options.screenshot && frame + 1 == *options.frames &&
            !SaveScreenshot(renderer, *options.screenshot))
            return kExitFailure;
        window->Present();
        if (!steppedClock && !window->presentWaitsForDisplay()) pacer.Wait();
    }
    return kExitOk;
}

}  // namespace crashlab
