#pragma once
// What the catalogue knows of a built-in level: the price it sorts by, the name that stems the
// level's stored keys, and the id and order the sort hands out. The level model (Level) derives
// from it and lists these fields with AddCatalogueLevelFields.
#include <cstdint>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace crashlab {

class CatalogueLevel : public Behaviour {
  public:
    int32_t levelID = 0;     // position in the sorted level list; stems "TotalLevelScore_"
    int32_t levelOrder = 0;  // the same value after sorting
    int32_t price = 0;       // coins to unlock; a negative price hides the level from the list
    std::string levelName;   // stems "SavedPropDataLevel_" and "_CollectedCoinIndexList"
};

template <class X>
ComponentTypeBuilder<X> AddCatalogueLevelFields(ComponentTypeBuilder<X> builder) {
    return builder.Field("levelID", &CatalogueLevel::levelID)
        .Field("levelOrder", &CatalogueLevel::levelOrder)
        .Field("price", &CatalogueLevel::price)
        .Field("levelName", &CatalogueLevel::levelName);
}

}  // namespace crashlab
