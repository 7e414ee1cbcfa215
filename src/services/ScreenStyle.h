#pragma once
// The one look of every screen: dark panels, light cards with dark text, orange and green accents,
// buttons at least 64 units tall with a darker outline, and text never below 18 units. The advert
// card and the game's screens are all built with these helpers, so they belong together.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

class Transform;
class UIButton;
class UILabel;
class UISprite;

namespace style {

inline constexpr Color kOrange = Color::FromRGBA8(0xE3, 0x71, 0x15);
inline constexpr Color kGreen = Color::FromRGBA8(0x32, 0xBB, 0x8F);
inline constexpr Color kRed = Color::FromRGBA8(0xE6, 0x39, 0x46);
inline constexpr Color kBlue = Color::FromRGBA8(0x45, 0x7B, 0x9D);
inline constexpr Color kGrey = Color::FromRGBA8(0x8D, 0x93, 0xA6);
inline constexpr Color kDarkText = Color::FromRGBA8(0x32, 0x32, 0x32);
inline constexpr Color kLightText = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
inline constexpr Color kCard = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
inline constexpr float kButtonHeight = 64;
inline constexpr float kBodySize = 24;
inline constexpr float kNumberSize = 30;  // numbers: bold, one size above the body text
// A menu page in a wide window stands this far below the middle, its top clear of the coin
// counter in the top-right corner and its foot of the banner's strip.
inline constexpr float kWidePageDrop = 14;

// The same colour a few shades darker, for outlines.
Color Darker(Color c, float factor = 0.7f);

// A label; `size` below 18 is raised to 18 by the label itself.
UILabel* Label(Transform* parent, std::string_view name, std::string text, float size, Color color,
               bool bold = false);
// A dark panel (#2B2D42 at 92 %, 12-unit corners).
UISprite* Panel(Transform* parent, std::string_view name, float width, float height);
// A light card for dark text.
UISprite* Card(Transform* parent, std::string_view name, float width, float height);
// A flat rounded button with a centred label "Label"; the label's text colour follows the fill
// (dark on light fills, light on dark ones).
UIButton* Button(Transform* parent, std::string_view name, std::string text, float width,
                 float height, Color fill, float textSize = kBodySize);
// The label of a button made by Button.
UILabel* ButtonLabel(UIButton* button);

}  // namespace style
}  // namespace crashlab
