#pragma once
// Plays the text of a run file in a fresh engine on a test clock of 1/60 s frames, as the headless
// program does. `configure` may add picture hooks before the run starts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab::testing {

// Tests that play run files: every component registered, a scratch data folder and settings
// store, and the layer rule the run scene sets put back afterwards.
template <class Base = ::testing::Test>
class RunFileTestBase : public Base {
  protected:
    ScratchDir dir;
    void SetUp() override {
        RegisterGameComponents();
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetDataFolder(dir.path());
    }
    void TearDown() override {
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false);
        SettingsStore::UseSharedFile(std::nullopt);
    }
};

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
