#pragma once
// A playable level: where the doll starts with and without a vehicle, the play-area bounds, the
// prop slots and the props saved on them, the static objects frozen before a run and restored
// after it, the coins already collected, and the lifetime score kept per level that makes its
// coin bonus. The game controller spawns one per run scene and calls it at fixed points of a run.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelParameter.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/CatalogueLevel.h"
#include "progression/UnlockMission.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

class PropsViewCamera;
class ICoinPickup;
class IStaticObject;
class GameObject;
class InstantiateObject;
class Transform;

// A spot of the level where the player may put one prop before a run.
class PropPlacer : public Behaviour {
  public:
    Ref<InstantiateObject> currentProp;  // none while the slot is empty

    // The player picked this spot: the run offers its props and the camera looks here.
    void Choose();
    // Removes the current prop; puts `prop` (none leaves the slot empty) here.
    virtual void PlaceProp(InstantiateObject* prop);
    // Destroys the current prop, if any.
    void RemoveProp();
    // A fresh copy of the same catalogue prop for a new run.
    void ResetProp();
    void Show();
    void Hide();
};

// A level's special mission, set on the level's root by its content.
class LevelMission : public Behaviour, public UnlockMission {};

class Level : public CatalogueLevel {
  public:
    static constexpr std::string_view kSavedPropPrefix = "SavedPropDataLevel_";
    static constexpr int32_t kTemplateCoinCount = 30;

    float meanScore = 100000;
    std::vector<UnlockableByPlayShopItem> unlockItem;  // items a run here brings closer
    std::vector<Ref<PropPlacer>> placers;
    Ref<Transform> noVehicleSpawn;
    Ref<Transform> vehicleSpawn;
    UnlockMission* specialUnlock = nullptr;  // a LevelMission on the level's root, or none
    Vector2 xBound{-100, 100};               // play area: min and max x
    Vector2 yBound{-20, 100};                // play area: min and max y
    Vector3 mapViewCamPos{};
    float mapViewCamSize = 40;
    LevelParameter parameter;

    bool hasPlacers() const { return true; }

    // Finds the prop slots (hidden) and the static objects; greys the grounds until they take
    // the player's colour; takes the special mission from the root.
    void Awake() override;
    void Start() override;

    void ResetLevel();
    void ResetStaticObject();
    void GetStaticObject();
    void StartSimulateStaticObject();
    void StopSimulateStaticObject() {}
    const std::vector<IStaticObject*>& StaticObjects() const { return StaticObject; }

    void AddTotalLevelScore(int64_t amount);
    float GetBonusPercentMultiplyRound() const;
    float GetBonusPercentMultiply() const;
    float GetTotalCoin() const;
    float GetCoinLeft() const;
    std::vector<int32_t> CollectedCoinIndexList() const;
    void CollectedCoinIndexList(const std::vector<int32_t>& list);
    void OnCollectCoin(int32_t coinIndex);
    // Numbers the level's coin pickups in hierarchy order, switches off those taken today and
    // listens to the others; the level's first frame calls it.
    void SetupCollectCoin();
    const std::vector<ICoinPickup*>& CoinIngames() const { return coinIngames; }

    void exportPropPlacers(PropsViewCamera* camera);
    void exportPropViewCam(PropsViewCamera* camera);
    void LoadSavedProp();
    void SavePropPlacerData();
    void hidePropPlacers();
    void showPropPlacers();
    void clearProps();

    // The saved prop string read back: one entry per piece, -1 for an empty or unreadable one.
    static std::vector<int32_t> ParseSavedProps(std::string_view saved);
    // The level bonus from the stored total score T and the level's mean score M.
    static float BonusRound(float total, float mean);
    static float Bonus(float total, float mean);

    // Levels outside the catalogue (the developer test ground, levels from files) have a
    // negative id: they keep no lifetime score under a built-in level's key.
    bool KeepsScore() const { return levelID >= 0; }

    std::vector<std::string> unlockItemText() const;
    void SetUnlockItemText(std::vector<std::string> items);

  private:
    std::vector<IStaticObject*> StaticObject;
    std::vector<ICoinPickup*> coinIngames;  // empty until the level has started
    void CollectStaticObjects();
};

}  // namespace crashlab
