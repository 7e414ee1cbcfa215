#include "GameApp.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "FramePacer.h"
#include "FrameTimeLog.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "gameplay/RunReport.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderDemo.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "services/BridgeController.h"
#include "ui/IngameScreenBuilder.h"
#include "ui/ItemPictureCache.h"
#include "ui/ItemPictureWarmup.h"
#include "ui/RunResultsLedger.h"
#include "ui/StartupScenes.h"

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

// The window keeps the size the player last gave it; the command line's size wins.
constexpr std::string_view kWindowWidthKey = "WindowWidth";
constexpr std::string_view kWindowHeightKey = "WindowHeight";

std::optional<WindowSize> WantedSize(const GameOptions& options, bool remembered) {
    if (options.size) return WindowSize{options.size->first, options.size->second};
    if (!remembered) return std::nullopt;
    const SettingsStore& settings = SettingsStore::Shared();
    const int w = settings.GetInt(kWindowWidthKey), h = settings.GetInt(kWindowHeightKey);
    if (w <= 0 || h <= 0) return std::nullopt;
    return WindowSize{w, h};
}

void RememberSize(const Window& window) {
    if (window.headless()) return;
    if (const auto size = window.restoredSize()) {
        SettingsStore& settings = SettingsStore::Shared();
        settings.SetInt(kWindowWidthKey, size->width);
        settings.SetInt(kWindowHeightKey, size->height);
    }
}

std::unique_ptr<Window> OpenWindow(const GameOptions& options) {
    std::string error;
    if (!options.headless) {
        if (auto window = Window::OpenWindowed(WantedSize(options, true), &error)) return window;
        Log::Info("crashlab: no display available (" + error +
                  "); running headless. Use --headless to start without a window.");
    }
    // Only pictures need the frames drawn; otherwise a headless frame skips drawing.
    const bool draws = options.screenshot.has_value() || options.screenshots.has_value();
    auto window = Window::OpenHeadless(draws, WantedSize(options, false), &error);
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

bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("cannot make the picture folder " + folder.string() + ": " + ec.message());
    return !ec;
}

// Plays the run file with the program's frame loop, prints the report on stdout and gives the exit
// code: 2 when the run file names something the game does not have, 1 when the run could not be
// played.
int PlayRun(const RunFile& run, const GameOptions& options, const std::function<bool()>& frame,
            RenderSystem& renderer) {
    RunPlayHooks hooks;
    hooks.frame = frame;
    if (options.screenshots) {
        const std::filesystem::path folder = *options.screenshots;
        if (!MakeFolder(folder)) return kExitFailure;
        hooks.screenshotEvery = options.every.value_or(0.5);
        hooks.screenshot = [&renderer, folder](int index) {
            char name[32];
            std::snprintf(name, sizeof name, "run_%04d.png", index);
            return SaveScreenshot(renderer, folder / name);
        };
    }
    // The results are kept as the results screen keeps them, without its count-up.
    hooks.results = [](int64_t totalScore) {
        RunResultsEntry entry = ReckonRunResults(totalScore, kDefaultCoinExchangeRate);
        CreditRunResults(entry.results);
        HandOverCompletedPlayItem();
        return entry.results;
    };
    RunFailure failure;
    const auto report = PlayRunFile(run, options.run->string(), hooks, &failure);
    if (!report) {
        if (failure.kind == RunFailureKind::BadRunFile) {
            std::fprintf(stderr, "crashlab: %s\n", failure.message.c_str());
            return kExitUsage;
        }
        Log::Error("cannot play the run: " + failure.message);
        return kExitFailure;
    }
    const std::string json = RunReportJson(*report);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

int RunGame(const GameOptions& options) {
    if (!UseFolders(options)) return kExitFailure;
    // A run file is read before anything starts: a mistake in it is reported like a command line
    // mistake.
    std::optional<RunFile> run;
    if (options.run) {
        std::string error;
        run = LoadRunFile(options.run->string(), &error);
        if (!run) {
            std::fprintf(stderr, "crashlab: %s\n", error.c_str());
            return kExitUsage;
        }
        if (options.seed) run->seed = *options.seed;
    }
    std::unique_ptr<Window> window = OpenWindow(options);
    if (!window) return kExitFailure;

    // A headless run of a fixed length, or of a run file, is a scripted run: every frame is
    // exactly one 60th of a second of game time, whatever the machine's speed, and nothing waits
    // for real time.
    const bool steppedClock = window->headless() && (options.frames || run);
    TestClock stepClock;
    Engine engine(steppedClock ? &stepClock : nullptr);

    RenderSystem renderer(engine);
    renderer.AttachWindow(*window);
    // A headless run draws only the pictures it saves: each is rendered on its own when it is
    // taken, so the frames in between are not drawn at all.
    const bool drawsFrames = !window->headless() || !(options.screenshot || options.screenshots);
    renderer.SetDrawOnlyCaptures(!drawsFrames);
    // Headless runs are silent; a window plays through the speakers, or silently when there are
    // none (the device says so once).
    AudioDevice audio(engine,
                      {.output = window->headless() ? AudioOutput::Silent : AudioOutput::Speakers});
    RegisterGameComponents();
    // Cards show each item's picture made from its own template, kept in the data folder and
    // got ready while the menu stands idle.
    ItemPictureCache::Install();
    ItemPictureWarmup::Create();
    if (options.input) {
        std::string error;
        auto script = InputScript::Load(*options.input, &error);
        if (!script) {
            Log::Error("cannot play the input script: " + error);
            return kExitFailure;
        }
        Input::PlayScript(std::move(*script));
    }

    RegisterGameScenes();

    FramePacer pacer(kFramesPerSecond);
    // CRASHLAB_FRAME_TIMES=FILE writes each frame's work (events, tick, drawing) and then its
    // present to FILE, in milliseconds, a frame a line; the pacer's sleep is in neither.
    FrameTimeLog frameTimes(FrameTimeLog::PathFromEnvironment());
    if (run) {
        // The run seeds the random numbers itself, once its services are up.
        auto frame = [&]() {
            frameTimes.Begin();
            if (!window->PumpEvents(engine)) return false;
            audio.SetPaused(window->minimised());
            if (steppedClock) stepClock.Advance(1.0 / kFramesPerSecond);
            if (drawsFrames) window->BeginFrame();
            engine.Tick();
            frameTimes.Presenting();
            if (drawsFrames) window->Present();
            frameTimes.End();
            if (!steppedClock && !window->presentWaitsForDisplay()) pacer.Wait();
            return true;
        };
        return PlayRun(*run, options, frame, renderer);
    }

    // Seeded once the engine is up, so nothing done while starting moves the sequence on.
    if (options.seed) Random::InitState(*options.seed);
    if (options.demo) {
        BuildRenderDemo();
    } else {
        // The run scene gets its screens and the follow camera; the advert and analytics facade
        // lives across scenes. The start-up scene loads the rest behind its progress bar and
        // opens the menu.
        RegisterIngameScreens();
        if (!BridgeController::Instance())
            GameObject::Create("BridgeController")->AddComponent<BridgeController>();
        SceneManager::LoadScene(0);
    }

    // --screenshots without a run: a picture of the first frame, then one every so many seconds
    // of unscaled time, so that pictures go on while the game stands still (a pause, an offer).
    const double shotEvery = options.every.value_or(0.5);
    int nextShot = 0;
    const double shotsFrom = Time::realtimeSinceStartup();
    if (options.screenshots && !MakeFolder(*options.screenshots)) return kExitFailure;
    for (std::uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        frameTimes.Begin();
        if (!window->PumpEvents(engine)) break;
        audio.SetPaused(window->minimised());
        if (steppedClock) stepClock.Advance(1.0 / kFramesPerSecond);
        if (drawsFrames) window->BeginFrame();
        engine.Tick();
        if (options.screenshot && frame + 1 == *options.frames &&
            !SaveScreenshot(renderer, *options.screenshot))
            return kExitFailure;
        while (options.screenshots &&
               nextShot * shotEvery <= Time::realtimeSinceStartup() - shotsFrom + 1e-6) {
            char name[32];
            std::snprintf(name, sizeof name, "shot_%04d.png", nextShot++);
            if (!SaveScreenshot(renderer, *options.screenshots / name)) return kExitFailure;
        }
        frameTimes.Presenting();
        if (drawsFrames) window->Present();
        frameTimes.End();
        if (!steppedClock && !window->presentWaitsForDisplay()) pacer.Wait();
    }
    RememberSize(*window);
    return kExitOk;
}

}  // namespace crashlab
