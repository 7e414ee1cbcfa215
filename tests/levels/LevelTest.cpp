// The level as a run sees it: its prop slots found and hidden at creation, the saved-prop string
// (one "id-" or "-" per slot), and the static objects stopped, reset and started in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "levels/IStaticObject.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "progression/InstantiateObject.h"

namespace crashlab::testing {
namespace {

class Piece : public Behaviour, public IStaticObject {
  public:
    std::vector<std::string>* journal = nullptr;
    void StopSimulate() override { journal->push_back("stop"); }
    void StartSimulate() override { journal->push_back("start"); }
    void SavePosition() override { journal->push_back("save"); }
    void ResetObject() override { journal->push_back("reset"); }
};

class LevelTest : public EngineTest {
  protected:
    ScratchDir dir;
    void SetUp() override { SettingsStore::UseSharedFile(dir / "settings.db"); }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }
};

TEST_F(LevelTest, SlotsAreFoundHiddenAndSavedInOrder) {
    Level* level = nullptr;
    std::vector<std::string> journal;
    {
        BuildScope scope;
        GameObject* root = GameObject::Create("Stairs");
        for (int i = 0; i < 3; ++i)
            GameObject::Create("Slot" + std::to_string(i), &root->transform())
                ->AddComponent<PropPlacer>();
        GameObject::Create("Wall", &root->transform())->AddComponent<Piece>()->journal = &journal;
        level = root->AddComponent<Level>();
        level->levelName = "Stairs";
    }
    ASSERT_EQ(level->placers.size(), 3u);
    for (const auto& placer : level->placers) EXPECT_FALSE(placer->gameObject()->activeSelf());
    EXPECT_TRUE(level->hasPlacers());

    auto* prop = GameObject::Create("Bomb")->AddComponent<InstantiateObject>();
    prop->id = 4;
    level->placers[1]->PlaceProp(prop);
    level->SavePropPlacerData();
    EXPECT_EQ(SettingsStore::Shared().GetString("SavedPropDataLevel_Stairs"), "-4--");

    level->ResetLevel();
    level->StartSimulateStaticObject();
    EXPECT_EQ(journal, (std::vector<std::string>{"stop", "reset", "start"}));
}

}  // namespace
}  // namespace crashlab::testing
