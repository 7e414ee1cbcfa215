#pragma once
// A widget that shows a named picture from the UI atlas, tinted by its colour, or, with no name,
// a flat shape of its colour with rounded corners and an outline (the panels of every screen).
// Sliced pictures keep their borders unscaled and stretch the middle.
#include <optional>
#include <string>

#include "platform/ui/UIWidget.h"

namespace crashlab {

enum class UISpriteType { Simple, Sliced };

class UISprite : public UIWidget {
  public:
    // The panel look of every screen: #2B2D42 at 92 % with 12-unit corners.
    static constexpr Color kPanelColor = Color::FromRGBA8(0x2B, 0x2D, 0x42, 235);
    static constexpr float kPanelCornerRadius = 12;

    std::string spriteName;  // empty: a flat shape
    UISpriteType spriteType = UISpriteType::Simple;
    // Sliced pictures: the unscaled border widths, in UI units.
    float borderLeft = 0, borderRight = 0, borderBottom = 0, borderTop = 0;
    // Flat shapes: corner radius and outline.
    float cornerRadius = 0;
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    bool flipX = false;

    // The picture's authored size, from the bound atlas.
    std::optional<Vector2> nativeSize() const;
    // Sets width and height to the authored size; false (size unchanged) when unknown.
    bool MakePixelPerfect();
    // The authored size scaled down, keeping its proportions, until it fits in maxWidth ×
    // maxHeight (0 for no limit on that side); never scaled up. False when the size is unknown.
    bool ScaleToFit(float maxWidth, float maxHeight);
    // The panel look: flat, panel colour, panel corners. A page's panel lets a little of the
    // world behind it through.
    void MakePanel();
    // The same look, opaque: for a box that stands over a page, whose text would otherwise show
    // through and run into the box's own.
    void MakeDialogPanel();
};

}  // namespace crashlab
