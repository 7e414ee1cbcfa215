/*
 * Steps the run's set-up through lists of ids and shows the current choice in labels. A step reads
 * the current id from the game controller, finds its neighbour in the matching item pool and has
 * the controller create it; only the prop slot index is kept here. A level step is different: it
 * changes the flow's level and reloads the gameplay scene. Steps are ignored outside the game
 * state they belong to, except StepSlot, which needs only a level with placers.
 */
#include "ui/SetupPicker.h"

#include <algorithm>

#include "cameras/IngameCamera.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunServices.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

enum Kind { kDoll, kVehicle, kKit, kProp };

const std::vector<Ref<InstantiateObject>>* Pool(int kind) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return nullptr;
    switch (kind) {
        case kDoll:
            return &flow->DollPoolPrefab();
        case kVehicle:
            return &flow->VehiclePoolPrefab();
        case kKit:
            return &flow->KitPoolPrefab();
        default:
            return &flow->PropPoolPrefab();
    }
}

// A negative id means no item. An id that isn't in the pool still gets a readable text, such as
// #7.
std::string NameOf(int kind, int id) {
    if (id < 0) return "None";
    if (const auto* pool = Pool(kind))
        for (const Ref<InstantiateObject>& item : *pool)
            if (item && item->id == id) return item->itemName;
    return "#" + std::to_string(id);
}

// Moves from current by direction and wraps at both ends. With ids -1, 3, 5, a step of +1 from 5
// gives index 3 % 3 = 0, so -1; a step of -1 from -1 gives index -1, which the added n turns into
// 2, so 5. A current id that isn't listed counts as the first entry, and an empty list returns
// current unchanged.
int StepIn(const std::vector<int>& ids, int current, int direction) {
    if (ids.empty()) return current;
    auto at = std::find(ids.begin(), ids.end(), current);
    const int n = static_cast<int>(ids.size());
    const int i = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
    return ids[static_cast<size_t>(((i + direction) % n + n) % n)];
}

// Refresh runs on every update, so a label is only touched when its text differs.
void Set(const Ref<UILabel>& label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
}

}  // namespace

std::vector<std::string> PlayableLevelNames() {
    std::vector<std::string> names;
    if (const GameFlowData* flow = GameFlowData::Instance()) {
        for (const Ref<CatalogueLevel>& level : flow->levelList)
            if (level && level->GetComponent<Level>()) names.push_back(level->levelName);
        // If no listed level carries a model, the flow's chosen level is offered alone, without
        // that check.
        if (names.empty() && flow->levelPrefab) names.push_back(flow->levelPrefab->levelName);
    }
    return names;
}

std::vector<CatalogueLevel*> PickableLevels() {
    std::vector<CatalogueLevel*> levels;
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return levels;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    for (const Ref<CatalogueLevel>& level : flow->levelList) {
        if (!level || !level->GetComponent<Level>()) continue;
        const bool owned =
            data && data->hasShopItem("LEVEL" + std::to_string(level->levelID), level->levelID);
        // The chosen level stays in the list even when it isn't owned, so a step has a place to
        // start from. Without player data it is the only one that can be listed.
        if (owned || level.get() == flow->levelPrefab.get()) levels.push_back(level.get());
    }
    return levels;
}

// Puts -1, meaning none, in front for every kind but dolls, since a run's doll can be swapped but
// not removed here. Repeated ids are dropped because StepIn finds the first match: with 3, 5, 3, 8
// a forward step would circle between 3 and 5 and never reach 8.
std::vector<int> SetupPicker::Ids(int kind) const {
    std::vector<int> ids;
    if (kind != kDoll) ids.push_back(-1);
    if (const auto* pool = Pool(kind))
        for (const Ref<InstantiateObject>& item : *pool)
            if (item && std::find(ids.begin(), ids.end(), item->id) == ids.end())
                ids.push_back(item->id);
    return ids;
}

void SetupPicker::Step(Row row, int direction) {
    GameController* c = gc.get();
    if (!c || c->State() != GAMESTATE::PREGAME_READY) return;
    // With the item lists in the scene, dolls, vehicles and kits are chosen (and bought) there.
    if (RunServices::ingameShop && row != Row::Pose && row != Row::Level) {
        if (row == Row::Doll) c->selectDolls();
        if (row == Row::Vehicle) c->selectVehicles();
        if (row == Row::Kit) c->selectKits();
        return;
    }
    switch (row) {
        case Row::Doll:
            c->createDoll(StepIn(Ids(kDoll), c->lastDollID, direction));
            break;
        case Row::Vehicle:
            c->createVehicle(StepIn(Ids(kVehicle), c->lastVehicleID, direction));
            break;
        case Row::Kit:
            c->createKit(StepIn(Ids(kKit), c->lastKitID, direction));
            break;
        case Row::Pose:
            // Only the sign counts here; zero steps back.
            direction > 0 ? c->nextPose() : c->prevPose();
            break;
        case Row::Level: {
            GameFlowData* flow = GameFlowData::Instance();
            if (!flow) break;
            const std::vector<CatalogueLevel*> levels = PickableLevels();
            if (levels.size() < 2) break;  // nothing else to play yet
            // Compared by pointer, so levelPrefab has to be the catalogue's own entry to be found;
            // otherwise the step starts from the first level.
            auto at = std::find(levels.begin(), levels.end(), flow->levelPrefab.get());
            const int n = static_cast<int>(levels.size());
            const int i = at == levels.end() ? 0 : static_cast<int>(at - levels.begin());
            CatalogueLevel* next = levels[static_cast<size_t>(((i + direction) % n + n) % n)];
            if (next == flow->levelPrefab.get()) break;
            // A trial is of the level it was granted for; leaving that level ends it.
            flow->isFreeTrialLevel = false;
            flow->levelPrefab = next;
            SceneManager::LoadScene(std::string(kGameplaySceneName));
            // Returns without refreshing the labels, as the scene is being loaded anew.
            return;
        }
    }
    Refresh();
}

void SetupPicker::StepSlot(int direction) {
    GameController* c = gc.get();
    if (!c || !c->currentLevel || c->currentLevel->placers.empty()) return;
    const int n = static_cast<int>(c->currentLevel->placers.size());
    // Wraps as StepIn does: with three placers, a step back from slot 0 gives slot 2.
    slot_ = ((slot_ + direction) % n + n) % n;
    const PropPlacer* placer = c->currentLevel->placers[static_cast<size_t>(slot_)].get();
    if (IngameCamera* camera = IngameCamera::Instance(); camera && placer)
        camera->ChooseProp(placer->transform().position());
    Refresh();
}

void SetupPicker::StepProp(int direction) {
    GameController* c = gc.get();
    if (!c || c->State() != GAMESTATE::PREGAME_PROPS || !c->currentLevel) return;
    auto& placers = c->currentLevel->placers;
    // The index is checked again because the level's placers may differ from those StepSlot last
    // counted.
    if (slot_ < 0 || slot_ >= static_cast<int>(placers.size())) return;
    PropPlacer* placer = placers[static_cast<size_t>(slot_)].get();
    if (!placer) return;
    const int current = placer->currentProp ? placer->currentProp->id : -1;
    const int next = StepIn(Ids(kProp), current, direction);
    // The none entry clears the slot directly; a real id goes through the controller. The camera
    // is told on both paths.
    if (next < 0)
        placer->PlaceProp(nullptr);
    else
        c->placeProp(next, placer);
    if (IngameCamera* camera = IngameCamera::Instance()) camera->DonePlaceProp();
    Refresh();
}

void SetupPicker::Update() {
    // Polled, so a choice made elsewhere shows up here too.
    Refresh();
}

void SetupPicker::Refresh() {
    const GameController* c = gc.get();
    if (!c) return;
    Set(dollLabel, NameOf(kDoll, c->lastDollID));
    Set(vehicleLabel, NameOf(kVehicle, c->lastVehicleID));
    Set(kitLabel, NameOf(kKit, c->lastKitID));
    // Poses count from zero and are shown from one; Pose 0 means there is no doll.
    Set(poseLabel, "Pose " + std::to_string(c->currentDoll ? c->currentDoll->currentPose + 1 : 0));
    Set(levelLabel, c->currentLevel ? c->currentLevel->levelName : std::string("-"));
    if (slotLabel && c->currentLevel && !c->currentLevel->placers.empty()) {
        const auto& placers = c->currentLevel->placers;
        const PropPlacer* placer =
            placers[static_cast<size_t>(std::clamp(slot_, 0, static_cast<int>(placers.size()) - 1))]
                .get();
        Set(slotLabel, "Slot " + std::to_string(slot_ + 1) + ": " +
                           (placer && placer->currentProp ? placer->currentProp->itemName
                                                          : std::string("None")));
    }
}

}  // namespace crashlab
