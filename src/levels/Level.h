#pragma once
// A built-in level as the run sees it: where the doll starts with and without a vehicle, the
// play-area bounds, the prop slots, the lifetime score kept per level, and the moving props that
// start with the launch. The controller spawns one per run scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/CatalogueLevel.h"
#include "progression/UnlockMission.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

class PropsViewCamera;
class IStaticObject;
class GameObject;
class InstantiateObject;
class Transform;

// A slot of the level where the player may place a prop. The level's prop slots build on it.
class PropPlacer : public Behaviour {
  public:
    Ref<InstantiateObject> placedProp;  // none while the slot is empty
    // Puts `prop` (none empties the slot) into the slot, replacing what was there.
    virtual void PlaceProp(InstantiateObject* prop);
};

class Level : public CatalogueLevel {
  public:
    Ref<Transform> vehicleSpawn;
    Ref<Transform> noVehicleSpawn;
    std::vector<Ref<PropPlacer>> placers;
    Vector2 xBound{-100, 100};                         // play area: min and max x
    Vector2 yBound{-20, 100};                          // play area: min and max y
    UnlockMission* specialUnlock = nullptr;            // none on most levels
    std::vector<UnlockableByPlayShopItem> unlockItem;  // items a run here brings closer

    // The props button shows exactly when this is true.
    bool hasPlacers() const { return !placers.empty(); }

    // Finds the prop slots and the static objects; hides the slots.
    void Awake() override;

    // Back to the state before the launch: every moving prop to its saved place, stopped.
    void ResetLevel();
    // The launch: every moving prop starts.
    void StartSimulateStaticObject();
    // A run scored `amount` more points on this level; kept for the level's lifetime.
    void AddTotalLevelScore(int64_t amount);

    void exportPropPlacers(PropsViewCamera* camera);
    void exportPropViewCam(PropsViewCamera* camera);
    void LoadSavedProp();
    void SavePropPlacerData();
    void hidePropPlacers();
    void showPropPlacers();
    void clearProps();

  private:
    std::vector<IStaticObject*> StaticObject;
    void ResetStaticObject();
};

}  // namespace crashlab
