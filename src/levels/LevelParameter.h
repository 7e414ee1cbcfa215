#pragma once
// What the level lists show of a level without building it, and their order: cheapest first.
#include <cstdint>
#include <string>

namespace crashlab {

struct LevelParameter {
    int32_t levelID = 0;
    std::string levelName;
    float price = 0;
    float meanScore = 100000;
};

// -1, 0 or 1 by price. A missing side is an argument error naming it ("x" or "y"), thrown as
// std::invalid_argument.
int SortLevelParameter(const LevelParameter* x, const LevelParameter* y);

}  // namespace crashlab
