// Whole runs with a vehicle on the test ground, a few of the sweep of scripts/vehicles/sweep.py
// kept cheap enough for every build: a launch at power 0 leaves the ride whole and near its start,
// a full-power run into the wall throws the doll off, breaks parts for VEHICLE points and stops
// the engine, and no body of the doll or the vehicle ever leaves the ground's stretch of world or
// flies off at absurd speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/HeadlessRun.h"
#include "gameplay/RunReport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

// The test ground runs from x = -80 to 420; nothing of a run on it goes higher than this.
constexpr float kWorldLeft = -80, kWorldRight = 420, kWorldTop = 200;
constexpr float kAbsurdSpeed = 60;  // m/s, twice the fastest launch

struct Extremes {
    float left = 0, right = 0, low = 0, high = 0, speed = 0;
};

class VehicleRunTest : public testing::RunFileTestBase<> {
  protected:
    // Plays the vehicle with the doll (the Default Doll unless named) and notes, every frame after
    // the launch, how far and how fast any body of the pair went.
    std::optional<RunReport> Play(int vehicle, double power, Extremes& seen, int doll = 0) {
        const std::string text = "{\"level\": \"testground\", \"doll\": " + std::to_string(doll) +
                                 ", \"vehicle\": " + std::to_string(vehicle) +
                                 ", \"power\": " + std::to_string(power) +
                                 ", \"seed\": 1, \"timeLimit\": 12}";
        seen = {1e9f, -1e9f, 1e9f, -1e9f, 0};
        RunFailure failure;
        auto report = testing::PlayRunText(text, &failure, [&seen](RunPlayHooks& hooks) {
            auto frame = hooks.frame;
            hooks.frame = [frame, &seen] {
                const bool more = frame();
                const GameController* gc = GameController::instance();
                const Vehicle* v = gc ? gc->currentVehicle.get() : nullptr;
                if (!v || v->timeFromeStart <= 0) return more;  // not launched yet
                auto note = [&seen](const Rigidbody& body) {
                    const Vector3 at = body.position();
                    seen.left = std::min(seen.left, at.x);
                    seen.right = std::max(seen.right, at.x);
                    seen.low = std::min(seen.low, at.y);
                    seen.high = std::max(seen.high, at.y);
                    seen.speed = std::max(seen.speed, body.velocity().magnitude());
                };
                for (const Ref<Rigidbody>& body : v->rbs())
                    if (body) note(*body);
                if (const Doll* doll = gc->currentDoll.get())
                    for (Rigidbody* body : doll->GetComponentsInChildren<Rigidbody>(true))
                        note(*body);
                return more;
            };
        });
        EXPECT_TRUE(report) << failure.message;
        return report;
    }
};

TEST_F(VehicleRunTest, APowerZeroLaunchLeavesTheRideWholeNearItsStart) {
    for (int vehicle : {0, 5, 6, 8, 11}) {
        SCOPED_TRACE(vehicle);
        Extremes seen;
        const auto report = Play(vehicle, 0, seen);
        ASSERT_TRUE(report && report->vehicle);
        EXPECT_EQ(report->vehicleBreaks, 0);
        EXPECT_EQ(report->vehicleScore, 0);
        EXPECT_FALSE(report->vehicle->letGoTime) << "the doll stays on";
        // The vehicle starts at x = -20; the longest of them reaches 9 units either way.
        EXPECT_GT(seen.left, -31);
        EXPECT_LT(seen.right, -9);
        EXPECT_LT(seen.speed, 8);
    }
}

TEST_F(VehicleRunTest, AFullPowerRunBreaksPartsAtTheWallAndStopsTheEngine) {
    struct Case {
        int vehicle;
        int doll;
    };
    // A two-wheeler, a light ride (the bed meets the wall only with a heavier rider on it), the
    // moped (it reared up and tipped back before its low, forward centre of mass), the family car
    // and the truck: each throws its rider off at the wall.
    for (const Case c : {Case{0, 0}, Case{5, 2}, Case{6, 2}, Case{8, 0}, Case{11, 0}}) {
        SCOPED_TRACE(c.vehicle);
        Extremes seen;
        const auto report = Play(c.vehicle, 1, seen, c.doll);
        ASSERT_TRUE(report && report->vehicle);
        EXPECT_GT(report->vehicleBreaks, 0);
        EXPECT_GT(report->vehicleScore, 0);
        EXPECT_FALSE(report->vehicle->engineRunning);
        EXPECT_GT(seen.right, -4) << "it reached the wall";
        // Thrown off when the ride meets the wall (1.3 s after the launch at the soonest), not
        // on the way there.
        ASSERT_TRUE(report->vehicle->letGoTime) << "the doll stays on";
        EXPECT_GT(*report->vehicle->letGoTime, 1.2);
        EXPECT_GT(seen.left, kWorldLeft);
        EXPECT_LT(seen.right, kWorldRight);
        EXPECT_GT(seen.low, -2) << "nothing falls through the ground";
        EXPECT_LT(seen.high, kWorldTop);
        EXPECT_LT(seen.speed, kAbsurdSpeed);
    }
}

}  // namespace
}  // namespace crashlab
