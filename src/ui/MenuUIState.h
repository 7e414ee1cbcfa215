#pragma once
// The pages of the menu scene, one shown at a time. The values are fixed: other screens store
// and compare them. `Shop` is the menu's own item shop, after the pages every menu has.
#include <cstddef>
#include <cstdint>

namespace crashlab {

enum class MenuUIState : int32_t {
    None = 0,
    DailyReward = 1,
    Menu = 2,
    SelectLevel = 3,
    Spin = 4,
    Achievement = 5,
    Online = 6,
    Editor = 7,
    Stat = 8,
    CustomColor = 9,
    OnlineBonus = 10,
    Shop = 11,
};

inline constexpr size_t kMenuUIStateCount = 12;

}  // namespace crashlab
