// The shipped dolls' tuning, launched from their standing pose in a simulating run: a full-power
// launch into a wall breaks bones, a gentle one-unit drop breaks none, and in every case the doll
// stays in the picture plane, keeps its parts near each other (nothing explodes) and comes to a
// stop that holds (no jitter at rest). On the test ground, played as a run file, full power
// breaks bones every time and now and then tears a part off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DollFixture.h"
#include "gameplay/GameComponents.h"
#include "gameplay/HeadlessRun.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "gameplay/RunReport.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/storage/Files.h"
#include "ragdoll/DollAnima.h"

namespace crashlab::testing {
namespace {

const char* const kDolls[] = {"dolls/doll0", "dolls/doll1", "dolls/doll2", "dolls/doll3"};
// The launch push varies by up to a tenth either way; a few seeds cover weak and strong pushes.
const uint32_t kSeeds[] = {1, 2, 3};

struct Outcome {
    int boneBreaks = 0;
    int tears = 0;
    float launchSpeed = 0;  // top hip speed
    float topPartSpeed = 0;
    float spread = 0;           // largest distance of a part from the hip (joint gaps show here)
    float lastSecondSpeed = 0;  // fastest part over the last second
    float worstZ = 0;
    bool belowGround = false;
    int topHit = 0;  // the largest damage of one hit
};

class DollPoseLaunchTest : public DollTest {
  protected:
    TemplateLibrary content{Files::ContentFolder()};

    static GameObject* Box(const char* name, Vector3 centre, Vector3 size) {
        GameObject* box = GameObject::Create(name);
        box->layer = kGroundLayer;
        box->transform().SetPosition(centre);
        box->AddComponent<BoxCollider>()->SetSize(size);
        box->AddComponent<Ground>();
        return box;
    }

    // Launches the doll standing at `at` with `amount` of power and watches it for `seconds`.
    Outcome Run(const char* name, Vector3 at, float amount, float seconds, uint32_t seed) {
        Outcome out;
        Random::InitState(seed);  // the launch push draws its strength
        const Template* t = content.Get(name);
        EXPECT_TRUE(t) << content.ErrorOf(name);
        if (!t) return out;
        GameObject* root = Instantiate(*t, at, Quaternion::identity());
        Doll* doll = root->GetComponent<Doll>();
        GameController::createGDLinks(&root->transform());
        doll->loadPose("NoVehicle", 0, false);
        Frames(2);
        std::vector<EventToken> hits;
        for (auto& [part, p] : doll->parts)
            hits.push_back(p->OnHit.Subscribe(
                [&out](int32_t damage, DollPart*) { out.topHit = std::max(out.topHit, damage); }));
        doll->StartSimulate(amount, nullptr);
        Simulating();
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            Frame();
            Rigidbody* hip = HipBody(doll);
            out.launchSpeed = std::max(out.launchSpeed, hip->velocity().magnitude());
            for (auto& [part, p] : doll->parts) {
                Rigidbody* body = p->rigidbody.get();
                const float v = body->velocity().magnitude();
                out.topPartSpeed = std::max(out.topPartSpeed, v);
                if (f >= frames - 60) out.lastSecondSpeed = std::max(out.lastSecondSpeed, v);
                if (Attached(p.get()))
                    out.spread =
                        std::max(out.spread, (body->position() - hip->position()).magnitude());
                out.worstZ = std::max(out.worstZ, std::abs(body->position().z));
                out.belowGround |= body->position().y < -0.5f;
            }
        }
        out.boneBreaks = doll->totalBoneBreaks;
        out.tears = doll->totalDismemberments;
        if (std::getenv("CRASHLAB_DOLL_TUNING"))
            std::printf(
                "%s seed %u amount %.2f: launch %.1f m/s, top part %.1f, %d breaks %s, %d tears "
                "%s, "
                "spread %.2f, last second %.3f, top hit %d\n",
                name, seed, amount, out.launchSpeed, out.topPartSpeed, out.boneBreaks,
                Joined(doll->listBreakPart).c_str(), out.tears,
                Joined(doll->listTearedPart).c_str(), out.spread, out.lastSecondSpeed, out.topHit);
        Destroy(root);
        Frame();
        return out;
    }

    // Still hanging from the hip through unbroken hinges.
    static bool Attached(DollPart* part) {
        for (int guard = 0; part && guard < 16; ++guard) {
            if (part->gameObject()->name == "Hip") return true;
            if (!part->partHingeJoint) return false;
            part = part->connected.get();
        }
        return false;
    }

    static std::string Joined(const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
        return s;
    }

    static void ExpectSound(const Outcome& o) {
        EXPECT_LT(o.worstZ, 1e-3f) << "in the picture plane";
        EXPECT_FALSE(o.belowGround);
        EXPECT_LT(o.spread, 7.0f) << "no part flies off its hinges";
        EXPECT_LT(o.topPartSpeed, 80.0f) << "nothing explodes";
        EXPECT_LT(o.lastSecondSpeed, 0.3f) << "at rest, and no jitter";
    }
};

TEST_F(DollPoseLaunchTest, AFullPowerLaunchIntoAWallBreaksBones) {
    Floor(0);
    Box("Wall", {16, 10, 0}, {2, 20, 1});
    for (const char* name : kDolls)
        for (uint32_t seed : kSeeds) {
            SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
            const Outcome o = Run(name, {0, 0, 0}, 1, 10, seed);
            EXPECT_GT(o.launchSpeed, 20.0f);
            EXPECT_GE(o.boneBreaks, 1);
            ExpectSound(o);
        }
}

TEST_F(DollPoseLaunchTest, AGentleDropOfOneUnitBreaksNothing) {
    Floor(0);
    for (const char* name : kDolls) {
        SCOPED_TRACE(name);
        const Outcome o = Run(name, {0, 1, 0}, 0, 10, 1);
        EXPECT_EQ(o.boneBreaks, 0);
        EXPECT_EQ(o.tears, 0);
        ExpectSound(o);
    }
}

// The test ground as the game plays it: a run file per doll and seed, each in an engine of its own.
class TestGroundRunTest : public ::testing::Test {
  protected:
    ScratchDir dir;

    void SetUp() override {
        RegisterGameComponents();
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetDataFolder(dir.path());
    }
    void TearDown() override {
        Physics::IgnoreLayerCollision(8, 8, false);
        SettingsStore::UseSharedFile(std::nullopt);
    }

    static std::optional<RunReport> Play(int doll, uint32_t seed) {
        const std::string text =
            R"({"level": "testground", "power": 1, "timeLimit": 30, "doll": )" +
            std::to_string(doll) + R"(, "seed": )" + std::to_string(seed) + "}";
        RunFailure failure;
        auto report = PlayRunText(text, &failure);
        EXPECT_TRUE(report) << failure.message;
        return report;
    }
};

TEST_F(TestGroundRunTest, FullPowerBreaksBonesEveryTimeAndNowAndThenTearsAPartOff) {
    int torn = 0, runs = 0;
    for (int doll = 0; doll < static_cast<int>(std::size(kDolls)); ++doll)
        for (uint32_t seed : kSeeds) {
            SCOPED_TRACE("doll " + std::to_string(doll) + " seed " + std::to_string(seed));
            const auto report = Play(doll, seed);
            ASSERT_TRUE(report && report->doll);
            EXPECT_EQ(report->outcome, RunOutcome::Postgame) << "came to rest";
            EXPECT_GT(report->doll->maxVelocity, 20);
            EXPECT_GE(report->doll->totalBoneBreaks, 1);
            torn += report->doll->totalDismemberments > 0;
            ++runs;
        }
    EXPECT_GE(torn, 1);
    EXPECT_LE(torn, runs / 3) << "a tear stays the exception";
}

}  // namespace
}  // namespace crashlab::testing
