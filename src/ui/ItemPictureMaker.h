#pragma once
// An item's picture drawn from the item itself: a copy of the catalogue's item (the same copy a
// run makes, so the picture always matches what the player gets) is made under an inactive
// holder, where nothing in it wakes, framed on its sprites and drawn by the engine's renderer
// into a transparent picture; then the copy goes.
#include <optional>
#include <string>

#include "platform/render/Picture.h"

namespace crashlab {

class InstantiateObject;

// The largest picture made, in pixels. Cards show it scaled down (at most 150 × 90 in the item
// lists); the biggest box, the doll and vehicle panel's 300 × 150 at 1.5 UI pixels a unit,
// still gets it at about its own size.
inline constexpr int kItemPictureMaxWidth = 400;
inline constexpr int kItemPictureMaxHeight = 240;
// Clear pixels kept around the item, so its outline is not cut.
inline constexpr int kItemPictureMargin = 6;

// Needs a render system (RenderSystem::Current()); nullopt, with the reason, without one or when
// the item draws nothing.
std::optional<Picture> MakeItemPicture(const InstantiateObject& item, std::string* error = nullptr);

}  // namespace crashlab
