// The shipped vehicles and kits: each catalogue entry is a whole vehicle or kit built from its
// template (parts, wheels with motors, a pose row, sounds, a price), and the doll-with-vehicle
// spawner builds them by id, saying why when it cannot.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/GameComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "progression/ProgressionFixture.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollAnima.h"
#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehicleDollSpawnApi.h"
#include "ragdoll/VehicleFreeRotateZ.h"
#include "ragdoll/VehiclePart.h"
#include "ragdoll/VehicleWheel.h"

namespace crashlab::testing {
namespace {

// Takes vehicles, kits and dolls from the shipped catalogue, puts copies of them into a scene and
// checks how they are built and how they behave over a few frames. The base fixture is set up
// first and the components are registered next, before a test loads the catalogue with
// MakeFlowData. The first three tests walk whole catalogue pools; the others drive
// VehicleDollSpawnApi, which finds the catalogue by itself. Copies are destroyed and a frame is
// run before the next one takes their place, and a test that changes the global time settings puts
// them back.
class VehicleContentTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        RegisterGameComponents();
    }
};

TEST_F(VehicleContentTest, EveryShippedVehicleIsAWholeVehicleWithItsPoseRow) {
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    const auto& pool = flow->PoolOf(SHOP_TYPE::VEHICLE);
    ASSERT_GE(pool.size(), 12u);
    EXPECT_EQ(flow->GetVehiclePrefab(0)->price, 0) << "the first vehicle is free";
    const Doll* doll = dynamic_cast<Doll*>(flow->GetDollPrefab(0));
    ASSERT_TRUE(doll);
    // One copy of the first doll serves the whole loop, because only its table of poses is
    // consulted.
    GameObject* rider = Instantiate(doll->gameObject(), Vector3{}, Quaternion::identity());
    const DollAnima* anima = rider->GetComponent<DollAnima>();
    std::set<std::string> prefixes;
    for (const auto& item : pool) {
        auto* prefab = dynamic_cast<Vehicle*>(item.get());
        ASSERT_TRUE(prefab) << item->itemName << " is a bare item";
        SCOPED_TRACE(prefab->itemName);
        // The checks run on a copy, as a run would use it, so references between the parts must
        // survive the copying.
        GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
        auto* v = go->GetComponent<Vehicle>();
        // The vehicle's prefix is the key to its row of poses in the doll. A misspelt prefix would
        // leave the rider without a pose.
        EXPECT_GT(anima->getMaxPose(v->prefix), 0);
        prefixes.insert(v->prefix);
        EXPECT_TRUE(v->engineAudio);
        EXPECT_TRUE(v->vehicleEngine);
        EXPECT_LT(v->targetVelocity, 0) << "the wheels roll it forward";
        EXPECT_GE(v->holdMultiple, 1);
        // Id 0 is the free starter, so it is exempt from the play time here and from the price
        // below.
        if (v->id > 0) EXPECT_GT(v->playTime, 0) << "unlocked by play";
        EXPECT_GE(v->bonusCoinEarn, 1);
        if (v->id > 0) EXPECT_GT(v->price, 0);
        // The lambda adds up the bodies one by one, so a body left out of the vehicle's own total
        // would show.
        EXPECT_FLOAT_EQ(v->totalMass(), [&] {
            float sum = 0;
            for (const Ref<Rigidbody>& body : v->rbs()) sum += body->mass();
            return sum;
        }());
        int motors = 0, core = 0, other = 0;
        ASSERT_GE(v->parts.size(), 3u);
        for (const Ref<VehiclePart>& part : v->parts) {
            EXPECT_TRUE(part->hitAudio && part->crashAudio) << part->gameObject()->name;
            EXPECT_TRUE(part->rigidbody->isKinematic()) << "still until the launch";
            // A wheel may lack a hinge, or have a motor without force. Only a hinge whose motor
            // can push counts as driven, and one per vehicle is enough.
            if (auto* wheel = dynamic_cast<VehicleWheel*>(part.get()))
                if (wheel->wheelHingeJoint && wheel->wheelHingeJoint->motor().force > 0) ++motors;
        }
        // Joints are read after a frame has run, so values set during start-up count as well as
        // those stored in the template.
        Frames(1);
        for (const Ref<VehiclePart>& part : v->parts) {
            // A part without a joint of its own has no break force to compare and counts as
            // neither core nor other.
            if (!part->partJoint) continue;
            (part->corePart ? core : other) += 1;
            EXPECT_FLOAT_EQ(part->partJoint->breakForce(), v->breakForce);
            EXPECT_GT(v->breakTorque, 0);
        }
        EXPECT_GE(motors, 1);
        EXPECT_GE(core, 1);
        EXPECT_GE(other, 1) << "a part hung on another part, not only on the main body";
        // All copies are made at the origin, so this one must be gone before the next vehicle
        // appears in the same place.
        Destroy(go);
        Frames(1);
    }
    EXPECT_EQ(prefixes.size(), pool.size()) << "each vehicle its own pose row";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VehicleContentTest, ARideHeldAtItsAngleWhileItsEngineRunsTurnsFreelyOnceItStops) {
    GameFlowData* flow = MakeFlowData();
    // A vehicle without a keeper passes the loops below without checking anything. This running
    // count makes sure that at least one ride was really tested.
    int held = 0;
    for (const auto& item : flow->PoolOf(SHOP_TYPE::VEHICLE)) {
        auto* prefab = dynamic_cast<Vehicle*>(item.get());
        ASSERT_TRUE(prefab);
        SCOPED_TRACE(prefab->itemName);
        GameObject* go = Instantiate(prefab->gameObject(), Vector3{}, Quaternion::identity());
        auto* v = go->GetComponent<Vehicle>();
        const auto keepers = go->GetComponentsInChildren<VehicleFreeRotateZ>(true);
        Frames(1);
        for (VehicleFreeRotateZ* keeper : keepers)
            EXPECT_TRUE(
                HasFlag(keeper->_rigidbody->constraints(), RigidbodyConstraints::FreezeRotationZ));
        v->startEngine(1, nullptr);
        Frames(2);
        for (VehicleFreeRotateZ* keeper : keepers)
            EXPECT_TRUE(
                HasFlag(keeper->_rigidbody->constraints(), RigidbodyConstraints::FreezeRotationZ))
                << "held while the engine runs";
        v->ForceStopEngine();
        // No frame runs between the stop and this loop, so the rotation must be released within
        // the call itself.
        for (VehicleFreeRotateZ* keeper : keepers) {
            const RigidbodyConstraints c = keeper->_rigidbody->constraints();
            EXPECT_FALSE(HasFlag(c, RigidbodyConstraints::FreezeRotationZ)) << "free to tumble";
            // Only the turn is released. The body stays locked in depth, so it tumbles within the
            // plane of play.
            EXPECT_TRUE(HasFlag(c, RigidbodyConstraints::FreezePositionZ));
        }
        held += static_cast<int>(keepers.size());
        Destroy(go);
        Frames(1);
    }
    EXPECT_GE(held, 1) << "some ride keeps its angle";
}

TEST_F(VehicleContentTest, EveryShippedKitIsAWholeKitOnAPartOfTheDoll) {
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    const auto& pool = flow->PoolOf(SHOP_TYPE::KIT);
    ASSERT_GE(pool.size(), 3u);
    // The map of parts is read from a doll placed in the scene. Only the first doll is asked, so a
    // kit must fit that one.
    const Doll* doll =
        Instantiate(flow->GetDollPrefab(0)->gameObject(), Vector3{}, Quaternion::identity())
            ->GetComponent<Doll>();
    for (const auto& item : pool) {
        auto* kit = dynamic_cast<Kit*>(item.get());
        ASSERT_TRUE(kit) << item->itemName << " is a bare item";
        EXPECT_TRUE(doll->parts.count(kit->partToAttach)) << kit->itemName;
        EXPECT_TRUE(kit->gameObject()->GetComponent<Rigidbody>()) << kit->itemName;
        EXPECT_GT(kit->price, 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VehicleContentTest, SpawningByIdBuildsThePairOrSaysWhyNot) {
    // The result is not needed: the spawner reaches the catalogue through its global instance,
    // which this call sets up.
    MakeFlowData();
    GameObject* spawner = GameObject::Create("Spawner");
    // A place away from the origin shows that the pair really appears at the spawner.
    spawner->transform().SetPosition({7, 0, 0});
    auto* api = spawner->AddComponent<VehicleDollSpawnApi>();
    // With the automatic start off, the pair can be checked before any launch moves it.
    api->_startVehicleImmediately = false;
    api->_poseIndex = 2;
    SpawnedVehicleDoll pair;
    // The arguments are doll 1, vehicle -1 and pose 2. A vehicle id of -1 asks for a doll alone,
    // which is a success and not an error.
    ASSERT_TRUE(api->TrySpawnById(1, -1, 2, pair));
    ASSERT_TRUE(pair.Doll);
    EXPECT_FALSE(pair.Vehicle);
    EXPECT_EQ(pair.Doll->gameObject()->name, "Doll");
    EXPECT_EQ(pair.Doll->savedPrefix, "NoVehicle");
    EXPECT_EQ(pair.Doll->currentPose, 2);
    EXPECT_EQ(pair.Doll->transform().position(), (Vector3{7, 0, 0}));
    EXPECT_EQ(pair.Doll->transform().parent(), &spawner->transform());
    api->Despawn(pair);
    Frames(1);
    // The reference in the pair reads as empty once its object is gone, so callers need not clear
    // it themselves.
    EXPECT_FALSE(pair.Doll);
    api->Despawn(SpawnedVehicleDoll{});  // nothing to do

    ASSERT_TRUE(api->TrySpawnById(0, 3, 2, pair));
    ASSERT_TRUE(pair.Vehicle);
    EXPECT_EQ(pair.Vehicle->gameObject()->name, "Vehicle");
    EXPECT_EQ(pair.Doll->savedPrefix, pair.Vehicle->prefix);
    EXPECT_EQ(pair.Doll->currentPose, 0) << "a vehicle takes its pose 0";
    // The spawn fills in this point at the front of the vehicle. It lies beyond x = 7, ahead of
    // the spawner.
    ASSERT_TRUE(api->_vehiclePointB);
    EXPECT_GT(api->_vehiclePointB->position().x, 7);
    api->Despawn(pair);

    struct Case {
        bool useIds;
        int32_t doll, vehicle;
        const char* text;
    };
    // Each row fails for one reason only: ids switched off, an unknown doll, then an unknown
    // vehicle beside a doll that exists.
    const Case cases[] = {
        {false, 0, 0,
         "VehicleDollSpawnApi đang tắt Use Game Flow Data nên không thể spawn bằng id."},
        {true, 42, 0, "VehicleDollSpawnApi không tìm thấy doll prefab id=42."},
        {true, 0, 77, "VehicleDollSpawnApi không tìm thấy vehicle prefab id=77."},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps a message from an earlier row from satisfying this
        // one.
        LogCapture log;
        api->_useGameFlowData = c.useIds;
        EXPECT_FALSE(api->TrySpawnById(c.doll, c.vehicle, 0, pair));
        // A failed spawn leaves the pair empty, even in the third row, where the doll alone could
        // have been built.
        EXPECT_FALSE(pair.Doll || pair.Vehicle);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.text)) << c.text;
    }
    LogCapture log;
    EXPECT_FALSE(api->TrySpawn(nullptr, nullptr, 0, pair));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VehicleDollSpawnApi thiếu doll prefab."));
}

TEST_F(VehicleContentTest, ASpawnedPairStartsAFrameLaterAndSlowsTimeWhenItsFrontPassesTheMark) {
    MakeFlowData();
    GameObject* spawner = GameObject::Create("Spawner");
    auto* api = spawner->AddComponent<VehicleDollSpawnApi>();
    GameObject* mark = GameObject::Create("PassA");
    api->_passPointA = &mark->transform();
    api->_vehicleStartAmount = 0.35f;
    api->_startVelocityRatio = {4, 0, 0};
    api->slowTimeScale = 0.05f;
    SpawnedVehicleDoll pair;
    ASSERT_TRUE(api->TrySpawnById(0, 8, 0, pair));
    ASSERT_TRUE(api->_vehiclePointB);
    const float front = api->_vehiclePointB->position().x;
    // The mark can only be placed now, because the position of the front is known only after the
    // spawn.
    mark->transform().SetPosition({front + 1.5f, 0, 0});
    Vehicle* v = pair.Vehicle.get();
    EXPECT_FALSE(v->running()) << "not in the frame of the spawn";
    Frames(2);
    ASSERT_TRUE(v->running());
    EXPECT_FLOAT_EQ(v->engineAmount, 0.35f);
    EXPECT_FALSE(pair.Doll->holderJoints.empty()) << "the doll holds on";
    for (const Ref<Rigidbody>& body : v->rbs()) {
        EXPECT_FALSE(body->isKinematic());
        // The push is 4 along x. The bound of 2 leaves room for what the joints and the ground
        // take away in the first frames.
        EXPECT_GT(body->velocity().x, 2) << "pushed forward at the start";
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // At 4 m/s the front reaches the mark 1.5 units ahead in well under a second.
    for (int i = 0; i < 60 && Time::timeScale() == 1; ++i) Frames(1);
    // The loop also ends after 60 frames without any slowing, so this and the next checks tell a
    // real pass from running out of time.
    EXPECT_GE(api->_vehiclePointB->position().x, mark->transform().position().x);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // The physics step shrinks with the time scale: 0.05 times 0.02 is 0.001, which keeps slowed
    // motion smooth.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f * 0.02f);
    EXPECT_FALSE(v->running()) << "stopped at once, inside its first second";
    // Both values are global and would slow whatever runs next if left as they are.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    api->Despawn(pair);
}

TEST_F(VehicleContentTest, SpawningByIdWithoutTheCatalogueSaysSo) {
    // MakeFlowData is deliberately absent here, so the spawner finds no catalogue instance.
    auto* api = GameObject::Create("Spawner")->AddComponent<VehicleDollSpawnApi>();
    SpawnedVehicleDoll pair;
    LogCapture log;
    EXPECT_FALSE(api->TrySpawnById(pair));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "VehicleDollSpawnApi không tìm thấy GameFlowData.gInstance."));
}

}  // namespace
}  // namespace crashlab::testing
