/*
 * Sizes a sprite from its image's dimensions in the bound atlas and applies the plain panel look.
 * The sizing methods return false and leave the size alone when nativeSize finds nothing.
 */
#include "platform/ui/UISprite.h"

#include "platform/ui/UISpriteAtlas.h"

namespace crashlab {

std::optional<Vector2> UISprite::nativeSize() const {
    const UISpriteAtlas* atlas = UISprites::Atlas();
    if (!atlas || spriteName.empty()) return std::nullopt;
    return atlas->NativeSize(spriteName);
}

bool UISprite::MakePixelPerfect() {
    auto native = nativeSize();
    if (!native) return false;
    SetSize(native->x, native->y);
    return true;
}

bool UISprite::ScaleToFit(float maxWidth, float maxHeight) {
    auto native = nativeSize();
    if (!native || native->x <= 0 || native->y <= 0) return false;
    // Starting at 1 means the sprite is never enlarged: 200 by 100 within 100 by 100 becomes 100
    // by 50. A limit of zero or less is ignored.
    float s = 1;
    if (maxWidth > 0) s = std::min(s, maxWidth / native->x);
    if (maxHeight > 0) s = std::min(s, maxHeight / native->y);
    SetSize(native->x * s, native->y * s);
    return true;
}

void UISprite::MakePanel() {
    spriteName.clear();
    spriteType = UISpriteType::Simple;
    color = kPanelColor;
    cornerRadius = kPanelCornerRadius;
}

void UISprite::MakeDialogPanel() {
    MakePanel();
    // Must follow MakePanel, which overwrites the whole colour.
    color.a = 1;
}

}  // namespace crashlab
