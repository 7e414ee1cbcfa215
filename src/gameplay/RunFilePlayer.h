#pragma once
// Plays a run file in the run scene without a player: builds its set-up through the game
// controller's own operations (as the selection panels and the power bar would), launches with
// its power, plays until the run is over or the time limit, and reports. The caller supplies the
// frames, so the same player serves the headless program, a window and tests.
//
// The revival offer is declined at once (noThanksRevival): nobody is there to watch an advert.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/RunFile.h"
#include "gameplay/RunReport.h"
#include "gameplay/RunServices.h"

namespace crashlab {

struct RunPlayHooks {
    // Runs one frame of the current engine; false stops the run (a window was closed).
    std::function<bool()> frame;
    // Saves picture number `index` (run_0000.png, ...); false when it could not be saved. Left
    // empty, no pictures are taken.
    std::function<bool(int index)> screenshot;
    // Game seconds since the launch between pictures; the first is taken at the launch and one
    // more once the run is over.
    double screenshotEvery = 0.5;
    // Keeps the books of a run that ended (best score, coins by source, coins credited) as the
    // results screen does, given its total score. Left empty, the report has no results.
    std::function<RunResults(int64_t totalScore)> results;
};

enum class RunFailureKind {
    BadRunFile,  // the file names something the game does not have (exit code 2)
    Runtime,     // the run could not be built or played (exit code 1)
};

struct RunFailure {
    RunFailureKind kind = RunFailureKind::Runtime;
    std::string message;
};

// Frames spent in the set-up before the launch, as a player would take a moment: the doll's pose
// is applied and its parts are ready.
inline constexpr int kSetupFrames = 30;

// Plays `run` in the current engine. `label` names the run file in messages. Makes the run's
// long-lived services when they are missing and registers the run scene. Seeds the game's random
// numbers with run.seed.
std::optional<RunReport> PlayRunFile(const RunFile& run, std::string_view label,
                                     const RunPlayHooks& hooks, RunFailure* failure);

}  // namespace crashlab
