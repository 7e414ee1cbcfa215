#pragma once
// Plays the text of a run file in a fresh engine on a test clock of 1/60 s frames, as the headless
// program does. `configure` may add picture hooks before the run starts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "platform/core/Engine.h"

namespace crashlab::testing {

inline std::optional<RunReport> PlayRunText(
    const std::string& text, RunFailure* failure,
    const std::function<void(RunPlayHooks&)>& configure = {}) {
    std::string error;
    const auto run = ParseRunFile(text, "run.json", &error);
    EXPECT_TRUE(run) << error;
    if (!run) return std::nullopt;
    TestClock clock;
    Engine engine(&clock);
    RunPlayHooks hooks;
    hooks.frame = [&] {
        clock.Advance(1.0 / 60);
        engine.Tick();
        return true;
    };
    if (configure) configure(hooks);
    return PlayRunFile(*run, "run.json", hooks, failure);
}

}  // namespace crashlab::testing
