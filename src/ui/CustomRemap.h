#pragma once
// A curve through key points (base value → new value), read by linear interpolation between the
// two keys around a value in [0, 1]. The keys are sorted by base value on first use. Outside the
// keys the curve holds the value of the nearest key; with no keys it is the identity.
#include <vector>

namespace crashlab {

struct KeyRange {
    float baseValue = 0;
    float newValue = 0;
};

struct SortKeyRange {
    bool operator()(const KeyRange& a, const KeyRange& b) const {
        return a.baseValue < b.baseValue;
    }
};

class CustomRemap {
  public:
    std::vector<KeyRange> keys;
    bool isSortKey = false;

    float GetValue(float v);
};

}  // namespace crashlab
