/*
 * Checks generated ids and the test for their text form. The generator is run many times, since
 * one id could fit the layout or differ from another by chance, and the checker gets both accepted
 * and near-miss strings.
 */
#include "platform/core/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Random.h"

namespace crashlab {
namespace {

TEST(Uuid, NewUuidHasVersion4Layout) {
    for (int i = 0; i < 200; ++i) {
        std::string id = NewUuidV4();
        ASSERT_TRUE(IsLowerCaseUuid(id)) << id;
        // Index 14 opens the third group and holds the version; index 19 opens the fourth, where
        // the variant bits 10xx leave only 8, 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    }
}

TEST(Uuid, IdsAreUniqueAndIgnoreTheGameSeed) {
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        // Reseeding the game stream must not make ids repeat.
        Random::InitState(1);
        ids.insert(NewUuidV4());
    }
    // A repeated id would be dropped by the set and leave fewer than 1000.
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(Uuid, LowerCaseUuidCheck) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"123e4567-e89b-42d3-a456-426614174000", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"123E4567-E89B-42D3-A456-426614174000", false},   // upper case
        {"123e4567e89b42d3a456426614174000", false},       // no dashes
        {"123e4567-e89b-42d3-a456-42661417400", false},    // short
        {"123e4567-e89b-42d3-a456-4266141740000", false},  // long
        {"123e4567-e89b-42d3-a456_426614174000", false},
        {"123e4567-e89b-42d3-a4567426614174000", false},
        {"../../../../etc/passwd-aaaaaaaaaaaaaaa", false},
        {"123e4567-e89b-42d3-a456-42661417400g", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsLowerCaseUuid(c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace crashlab
