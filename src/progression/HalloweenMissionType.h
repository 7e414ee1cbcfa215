#pragma once
// What a seasonal mission asks for. A finished run reports every kind but Login; the mission
// controller reports Login once per calendar day.
#include <cstdint>
#include <string_view>

namespace crashlab {

enum class HalloweenMissionType : int32_t {
    Login = 0,
    DismountTime = 1,
    TotalScore = 2,
    BreakBone = 3,
    OnAir = 4,
    DoFlip = 5,
    BreakVehiclePart = 6,
};

// The member's name ("DoFlip"), which stems the mission's stored keys.
std::string_view HalloweenMissionTypeName(HalloweenMissionType type);

}  // namespace crashlab
