#pragma once
// Plays the text of a run file in a fresh engine on a test clock of 1/60 s frames, as the headless
// program does. `configure` may add picture hooks before the run starts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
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

// Bodies seen outside the current level's bounds over a run, and the name of the last one.
struct OutsideLevel {
    int count = 0;
    std::string last;
};

// Adds a look after every frame of the run for bodies outside the level's bounds.
inline void WatchLevelBounds(RunPlayHooks& hooks, OutsideLevel& seen) {
    hooks.frame = [&seen, frame = hooks.frame]() {
        if (!frame()) return false;
        const GameController* gc = GameController::Instance();
        const Level* level = gc ? gc->currentLevel.get() : nullptr;
        if (!level) return true;
        for (const Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
            const Vector3 at = body->transform().position();
            if (at.x < level->xBound.x || at.x > level->xBound.y || at.y < level->yBound.x ||
                at.y > level->yBound.y) {
                ++seen.count;
                seen.last = body->gameObject()->name;
            }
        }
        return true;
    };
}

}  // namespace crashlab::testing
