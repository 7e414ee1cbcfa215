#pragma once
// A colour that changes along 0..1 (a particle's life, a trail's length): colour keys joined
// linearly, held beyond the first and the last key. No keys reads as white.
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"

namespace crashlab {

struct ColorGradient {
    struct Key {
        float time = 0;  // 0..1
        Color color;
    };
    std::vector<Key> keys;  // ascending time

    static ColorGradient Constant(Color c) { return {{{0, c}}}; }
    static ColorGradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }

    bool empty() const { return keys.empty(); }
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::white();
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const Key& a = keys[i - 1];
                const Key& b = keys[i];
                const float span = b.time - a.time;
                return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
            }
        }
        return keys.back().color;
    }
};

inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace crashlab
