#pragma once
// The record of one finished run: when it ended, what was played and what it scored. The results
// screen reads the names for its coin bonuses, and replays store it alongside their frames.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/DateTimeText.h"

namespace crashlab {

struct DismountData {
    CivilTime Time;                      // local clock, when the run ended
    std::string LevelName;               // the level's levelName
    std::string DollName;                // the doll's item name
    std::string VehicleName;             // empty without a vehicle
    std::string PosePrefix;              // a vehicle's pose prefix, or "NoVehicle"
    int32_t PoseIndex = 0;               // the pose number within that prefix
    std::string KitName;                 // empty without a kit
    std::vector<std::string> PropNames;  // one per prop slot, in slot order; "" for an empty slot
    std::vector<int32_t> SpawnedIds;     // written empty
    // The run's total as stored with replays: a 32-bit float, so totals above 2^24 lose their
    // lowest digits.
    float Score = 0;

    DismountData() = default;
    DismountData(CivilTime time, std::string levelName, std::string dollName,
                 std::string vehicleName, std::string posePrefix, int32_t poseIndex,
                 std::string kitName, std::vector<std::string> propNames,
                 std::vector<int32_t> spawnedIds, float score)
        : Time(time),
          LevelName(std::move(levelName)),
          DollName(std::move(dollName)),
          VehicleName(std::move(vehicleName)),
          PosePrefix(std::move(posePrefix)),
          PoseIndex(poseIndex),
          KitName(std::move(kitName)),
          PropNames(std::move(propNames)),
          SpawnedIds(std::move(spawnedIds)),
          Score(score) {}
};

}  // namespace crashlab
