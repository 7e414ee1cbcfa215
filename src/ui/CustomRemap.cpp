#include "ui/CustomRemap.h"

#include <algorithm>

namespace crashlab {

float CustomRemap::GetValue(float v) {
    if (!isSortKey) {
        std::stable_sort(keys.begin(), keys.end(), SortKeyRange{});
        isSortKey = true;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    if (keys.empty()) return v;
    size_t upper = 0;
    while (upper < keys.size() && keys[upper].baseValue < v) ++upper;
    // At or below the first key, and above the last: the nearest key's value.
    if (upper == 0) return keys.front().newValue;
    if (upper == keys.size()) return keys.back().newValue;
    const KeyRange& a = keys[upper - 1];
    const KeyRange& b = keys[upper];
    const float span = b.baseValue - a.baseValue;
    const float t = span > 0 ? (v - a.baseValue) / span : 1;
    return a.newValue + (b.newValue - a.newValue) * t;
}

}  // namespace crashlab
