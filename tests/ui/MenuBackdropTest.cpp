// The menu's backdrop: a doll rides the family car in, time all but stops as the car passes the
// mark, and after the hold there the pair goes and a new ride starts at normal speed.
#include <gtest/gtest.h>

#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "ragdoll/Doll.h"
#include "ui/MenuBackdrop.h"
#include "ui/MenuSceneBuilder.h"

namespace crashlab::testing {
namespace {

class MenuBackdropTest : public RunTest {};

TEST_F(MenuBackdropTest, ARideHeldAtTheMarkMakesWayForTheNext) {
    SceneManager::RegisterScene("menu", 3, BuildMenuScene);
    SceneManager::LoadScene("menu");
    Frames(2);
    auto* backdrop = FindObjectOfType<MenuBackdrop>();
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(backdrop->rider.Doll);
    const auto first = backdrop->rider.Doll->GetInstanceID();
    int frames = 0;
    while (Time::timeScale() > 0.5f && frames < 60 * 20) Frames(1), ++frames;
    ASSERT_LT(frames, 60 * 20) << "the ride reaches the mark";
    EXPECT_EQ(backdrop->rider.Doll->GetInstanceID(), first);
    Frames(60 * 10);  // still held
    EXPECT_LT(Time::timeScale(), 0.5f);
    ASSERT_TRUE(backdrop->rider.Doll);
    EXPECT_EQ(backdrop->rider.Doll->GetInstanceID(), first);
    Frames(60 * 3);  // past the hold
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(backdrop->rider.Doll);
    EXPECT_NE(backdrop->rider.Doll->GetInstanceID(), first);
}

}  // namespace
}  // namespace crashlab::testing
