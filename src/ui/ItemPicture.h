#pragma once
// An item's picture on a shop screen: the named picture at its authored size, scaled down to fit
// its box and drawn untinted; while the atlas has no such picture, a flat rounded box of the
// box's size in the placeholder colour, so the card never shows a hole.
#include <string>

#include "platform/core/Math.h"

namespace crashlab {

class UISprite;

inline constexpr Color kPicturePlaceholder = Color::FromRGBA8(0x45, 0x7B, 0x9D);

// True when the picture was found.
bool ShowItemPicture(UISprite* sprite, const std::string& name, float maxWidth, float maxHeight,
                     Color placeholder = kPicturePlaceholder);

}  // namespace crashlab
