#pragma once
// An item's picture on a shop screen: the named picture at its own size, scaled down to fit its
// box and drawn untinted (an item's name, "doll0", gives the picture made from its template, see
// ItemPictureCache); while the atlas has no such picture, a flat rounded box of the box's size in
// the placeholder colour, so the card never shows a hole.
#include <string>

#include "platform/core/Math.h"

namespace crashlab {

class UISprite;

inline constexpr Color kPicturePlaceholder = Color::FromRGBA8(0x45, 0x7B, 0x9D);

// True when the picture was found.
bool ShowItemPicture(UISprite* sprite, const std::string& name, float maxWidth, float maxHeight,
                     Color placeholder = kPicturePlaceholder);

}  // namespace crashlab
