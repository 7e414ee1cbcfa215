// Scattered decorations: one element per 4000 square units of play area (halves to even), placed
// inside the bounds; the children beyond the count are switched off.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "levels/RandomHexagon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace crashlab::testing {
namespace {

using RandomHexagonTest = EngineTest;

TEST_F(RandomHexagonTest, TheAreaSetsHowManyElementsShowAndWhere) {
    auto* group = GameObject::Create("Hexagons")->AddComponent<RandomHexagon>();
    for (int i = 0; i < 6; ++i) GameObject::Create("Element", &group->transform());
    struct Case {
        Vector2 boundY;
        int active;
    };
    for (Case c : {Case{{0, 60}, 3}, Case{{0, 50}, 2}, Case{{0, 200}, 6}}) {
        SCOPED_TRACE(c.active);
        group->Reposition({-100, 100}, c.boundY);
        int active = 0;
        for (int i = 0; i < group->transform().childCount(); ++i) {
            const Transform* element = group->transform().GetChild(i);
            if (!element->gameObject()->activeSelf()) continue;
            ++active;
            EXPECT_LE(i, c.active - 1);  // the first children, in order
            const Vector3 at = element->localPosition();
            EXPECT_TRUE(at.x >= -100 && at.x <= 100 && at.y >= c.boundY.x && at.y <= c.boundY.y);
        }
        EXPECT_EQ(active, c.active);
    }
}

}  // namespace
}  // namespace crashlab::testing
