/*
 * Ties the names used in content to the C++ enums and component types of the progression code. The
 * enum tables map each spelling to its value, and the component entries list the fields that
 * content may set.
 */
#include "progression/ProgressionComponents.h"

#include "progression/CatalogueLevel.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/ShopType.h"
#include "progression/UnlockMission.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

void RegisterProgressionComponents(ComponentRegistry& registry) {
    // The quoted names are what content spells, apart from the C++ identifiers beside them.
    // Renaming an identifier leaves content readable, but changing a string breaks content that
    // uses it.
    registry.RegisterEnum<SHOP_TYPE>("SHOP_TYPE", {{"DOLL", SHOP_TYPE::DOLL},
                                                   {"VEHICLE", SHOP_TYPE::VEHICLE},
                                                   {"KIT", SHOP_TYPE::KIT},
                                                   {"PROP", SHOP_TYPE::PROP},
                                                   {"COIN", SHOP_TYPE::COIN},
                                                   {"LEVEL", SHOP_TYPE::LEVEL}});
    registry.RegisterEnum<PlayMode>("PlayMode", {{"Normal", PlayMode::Normal},
                                                 {"Editor", PlayMode::Editor},
                                                 {"OnlineLevel", PlayMode::OnlineLevel}});
    registry.RegisterEnum<MissionType>("MissionType",
                                       {{"None", MissionType::None},
                                        {"Score", MissionType::Score},
                                        {"ScoreWithVehicle", MissionType::ScoreWithVehicle}});
    registry.RegisterEnum<UnlockableByPlayShopItemType>(
        "UnlockableByPlayShopItemType", {{"VEHICLE", UnlockableByPlayShopItemType::VEHICLE},
                                         {"DOLL", UnlockableByPlayShopItemType::DOLL}});

    // The helper adds the shared item fields and returns the builder, so a type with fields of its
    // own can chain them after it.
    AddInstantiateObjectFields(registry.Register<InstantiateObject>("InstantiateObject"));
    AddCatalogueLevelFields(registry.Register<CatalogueLevel>("CatalogueLevel"));
    registry.Register<PlayerPersistentData>("PlayerPersistentData")
        .Field("UnlockAll", &PlayerPersistentData::UnlockAll)
        .Field("dontDestroyOnLoad", &PlayerPersistentData::dontDestroyOnLoad);
    // No fields are listed here, so this entry gives content the type's name alone.
    registry.Register<GameFlowData>("GameFlowData");
}

}  // namespace crashlab
