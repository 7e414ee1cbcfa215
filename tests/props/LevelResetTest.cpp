// A new run sweeps the scene: live arrows and blades are destroyed, turrets are reset and
// re-armed, arrow showers and gloves are armed again, and the static objects go back in place.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "props/Arrow.h"
#include "props/ArrowShower.h"
#include "props/Boxing.h"
#include "props/ExplodingBlade.h"
#include "props/TNT.h"
#include "props/Turret.h"

namespace crashlab::testing {
namespace {

using LevelResetTest = EngineTest;

// Tests how Level returns a scene to its start and how a turret turns its aimer. The first test
// builds a level, disturbs each piece as a run would, and calls ResetLevel, which clears loose
// projectiles, arms the launchers and puts the static objects back frozen.
// StartSimulateStaticObject is the second half of that cycle: until it is called, the turret does
// not simulate and the crate stays kinematic. The second test calls Aim alone, without a level.
TEST_F(LevelResetTest, ProjectilesGoAndLaunchersAreArmedAgain) {
    Level* level = nullptr;
    ArrowTurret* arrowTurret = nullptr;
    BladeTurret* bladeTurret = nullptr;
    ArrowShower* shower = nullptr;
    Boxing* glove = nullptr;
    GameObject* crate = nullptr;
    {
        // Level is added last and inside the scope, so the whole tree is in place when it starts
        // and the crate's position of {6, 2, 0} is the one to return to.
        BuildScope scope;
        GameObject* root = GameObject::Create("Alley");
        auto* turretObject = GameObject::Create("Turret", &root->transform());
        arrowTurret = turretObject->AddComponent<ArrowTurret>();
        arrowTurret->aimer = &GameObject::Create("Aimer", &turretObject->transform())->transform();
        bladeTurret = GameObject::Create("Blades", &root->transform())->AddComponent<BladeTurret>();
        shower = GameObject::Create("Rain", &root->transform())->AddComponent<ArrowShower>();
        glove = GameObject::Create("Glove", &root->transform())->AddComponent<Boxing>();
        crate = GameObject::Create("Crate", &root->transform());
        crate->transform().SetPosition({6, 2, 0});
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<TNT>();
        level = root->AddComponent<Level>();
    }
    // The projectiles are created outside the level's root, so the reset has to find them in the
    // scene and not among its children.
    auto* stuck = GameObject::Create("StuckArrow")->AddComponent<Arrow>();
    auto* flying = GameObject::Create("FlyingBlade")->AddComponent<ExplodingBlade>();
    // A Ref turns false once its object is destroyed, so it can still be tested after the sweep,
    // when a raw pointer would dangle.
    const Ref<GameObject> arrowObject = stuck->gameObject();
    const Ref<GameObject> bladeObject = flying->gameObject();

    // Every value set here differs from the one expected after the reset, so a piece that was
    // missed fails its check: 3 arrows against 10, an aimer at 10 degrees against 90, and a crate
    // moved and switched off.
    arrowTurret->arrowCount = 3;
    arrowTurret->canAttack = false;
    arrowTurret->aimer->SetLocalRotation(Quaternion::Euler(0, 0, 10));
    bladeTurret->canAttack = false;
    shower->canAttack = false;
    glove->canActive = false;
    crate->transform().SetPosition({20, -3, 0});
    crate->SetActive(false);

    level->ResetLevel();
    // Gives the destroyed projectiles a frame to go before their references are checked.
    Frame();

    EXPECT_FALSE(arrowObject);
    EXPECT_FALSE(bladeObject);
    EXPECT_EQ(arrowTurret->arrowCount, 10);
    EXPECT_TRUE(arrowTurret->canAttack);
    EXPECT_NEAR(arrowTurret->aimer->localEulerAngles().z, 90, 1e-3);
    EXPECT_TRUE(bladeTurret->canAttack);
    EXPECT_TRUE(shower->canAttack);
    EXPECT_TRUE(glove->canActive);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_NEAR(crate->transform().position().x, 6, 1e-5);
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->isKinematic());  // frozen until the launch
    EXPECT_FALSE(arrowTurret->canSimulate);
    level->StartSimulateStaticObject();
    EXPECT_TRUE(arrowTurret->canSimulate);
    EXPECT_FALSE(crate->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(LevelResetTest, TurretAimsAtItsTargetAboutZ) {
    auto* turret = GameObject::Create("Turret")->AddComponent<ArrowTurret>();
    turret->aimer = &GameObject::Create("Aimer", &turret->transform())->transform();
    // The turret stands at the origin, so the angle is that of the target, counter-clockwise from
    // the x axis: {3, 3} gives 45. Straight down is -90 degrees, which reads back as 270.
    for (auto [target, degrees] : {std::pair{Vector3{-5, 0, 0}, 180.0f},
                                   {Vector3{3, 3, 0}, 45.0f},
                                   {Vector3{0, -4, 0}, 270.0f}}) {
        turret->Aim(target);
        EXPECT_NEAR(turret->aimer->eulerAngles().z, degrees, 1e-3);
    }
}

}  // namespace
}  // namespace crashlab::testing
