#pragma once
// The screens' shared look: the palette and a label maker with the minimum text size.
#include <string>

#include "platform/core/Math.h"

namespace crashlab {

class Transform;
class UILabel;

inline Color LookOrange() {
    return Color::FromRGBA8(0xE3, 0x71, 0x15);
}
inline Color LookGreen() {
    return Color::FromRGBA8(0x32, 0xBB, 0x8F);
}
inline Color LookLight() {
    return Color::FromRGBA8(0xF1, 0xFA, 0xEE);
}
inline Color LookText() {
    return LookLight();
}  // on the dark panels

UILabel* MakeLabel(const std::string& name, Transform* parent, float size, Color color);

}  // namespace crashlab
