#pragma once
// A run scene without a window: the stored data in a scratch file, every game component
// registered, the long-lived services, game time, a flat test level with both spawn points, and a
// game controller that builds its first set-up on its first frame. Frames advance a test clock,
// so real time and game time are both under the test's control.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "editor/EditorModeData.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameTimeManager.h"
#include "gameplay/ReplaysData.h"
#include "levels/Ground.h"
#include "levels/Level.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab::testing {

class RunTest : public EngineTest {
  protected:
    static constexpr int kDollLayer = 8;
    ScratchDir dir;
    GameFlowData* flow = nullptr;
    PlayerPersistentData* playerData = nullptr;
    GameController* gc = nullptr;
    Level* levelPrefab = nullptr;

    void SetUp() override {
        RegisterGameComponents();
        SettingsStore::UseSharedFile(dir / "settings.db");
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer);
        {
            BuildScope scope;
            flow = GameObject::Create("GameFlowData")->AddComponent<GameFlowData>();
        }
        playerData = GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
        GameObject::Create("ReplaysData")->AddComponent<ReplaysData>();
        GameObject::Create("EditorModeData")->AddComponent<EditorModeData>();
        GameObject::Create("GameTimeManager")->AddComponent<GameTimeManager>();
        levelPrefab = MakeDormantLevel();
        flow->levelPrefab = levelPrefab;
    }
    void TearDown() override {
        Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false);
        SettingsStore::UseSharedFile(std::nullopt);
    }

    // A flat ground from x -200 to 400 at height 0; the doll stands at the origin without a
    // vehicle and 10 units to the left with one. Kept inactive, as a catalogue template is.
    static Level* MakeDormantLevel() {
        GameObject* shelf = GameObject::Create("Templates");
        shelf->SetActive(false);
        GameObject* root = GameObject::Create("TestLevel", &shelf->transform());
        auto* level = root->AddComponent<Level>();
        level->levelName = "TestLevel";
        level->levelOrder = 7;
        GameObject* noVehicle = GameObject::Create("NoVehicleSpawn", &root->transform());
        GameObject* withVehicle = GameObject::Create("VehicleSpawn", &root->transform());
        withVehicle->transform().SetPosition({-10, 0, 0});
        level->noVehicleSpawn = &noVehicle->transform();
        level->vehicleSpawn = &withVehicle->transform();
        GameObject* ground = GameObject::Create("Ground", &root->transform());
        ground->AddComponent<ChainCollider>()->SetPoints({{-200, 0}, {400, 0}});
        ground->AddComponent<Ground>();
        return level;
    }

    // The controller, built inside a scope so that the fields are set before it first runs.
    void StartScene(PlayMode mode = PlayMode::Normal) {
        flow->currentPlayMode = mode;
        BuildScope scope;
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
        gc->localNow = [] { return CivilTime{2026, 12, 23, 9, 30, 0}; };
        GameObject* label = GameObject::Create("lbCount", &gc->transform());
        gc->lbCount = label->AddComponent<UILabel>();
        gc->ejectButton = GameObject::Create("EjectButton", &gc->transform());
        gc->useKitButton = GameObject::Create("UseKitButton", &gc->transform());
        gc->propsButton = GameObject::Create("PropsButton", &gc->transform());
    }

    bool LabelShown() const { return gc->lbCount && gc->lbCount->gameObject()->activeSelf(); }

    // Runs frames of `dt` real seconds until `done` holds; the real seconds that took, or -1.
    double RealSecondsUntil(const std::function<bool()>& done, double limit = 30,
                            double dt = 1.0 / 60) {
        for (double real = 0; real <= limit; real += dt) {
            if (done()) return real;
            Frame(dt);
        }
        return -1;
    }
    void RunReal(double seconds, double dt = 1.0 / 60) {
        for (double real = 0; real + 1e-9 < seconds; real += dt) Frame(dt);
    }
};

}  // namespace crashlab::testing
