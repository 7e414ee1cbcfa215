/*
 * Gives a sprite a named picture, or a flat box when there is none, setting colour and size either
 * way so one sprite can be reused.
 */
#include "ui/ItemPicture.h"

#include "platform/ui/UISprite.h"

namespace crashlab {

bool ShowItemPicture(UISprite* sprite, const std::string& name, float maxWidth, float maxHeight,
                     Color placeholder) {
    if (!sprite) return false;
    sprite->spriteName = name;
    if (sprite->MakePixelPerfect()) {
        sprite->ScaleToFit(maxWidth, maxHeight);
        sprite->color = Color::white();
        return true;
    }
    sprite->spriteName.clear();
    sprite->SetSize(maxWidth, maxHeight);
    sprite->color = placeholder;
    // A radius the caller already set is kept.
    if (sprite->cornerRadius <= 0) sprite->cornerRadius = 8;
    return false;
}

}  // namespace crashlab
