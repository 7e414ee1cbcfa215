#include "platform/ui/UITexture.h"

#include <algorithm>

namespace crashlab {

Vector2 UITexture::PictureSize() const {
    // Sprites measure in world units; a picture's own pixels are the UI size.
    return texture.empty() ? Vector2{} : texture.size() * texture.pixelsPerUnit();
}

bool UITexture::MakePixelPerfect() {
    Vector2 size = PictureSize();
    if (size.x <= 0 || size.y <= 0) return false;
    SetSize(size.x, size.y);
    return true;
}

bool UITexture::ScaleToFit(float maxWidth, float maxHeight) {
    Vector2 size = PictureSize();
    if (size.x <= 0 || size.y <= 0) return false;
    float s = 1;
    if (maxWidth > 0) s = std::min(s, maxWidth / size.x);
    if (maxHeight > 0) s = std::min(s, maxHeight / size.y);
    SetSize(size.x * s, size.y * s);
    return true;
}

}  // namespace crashlab
