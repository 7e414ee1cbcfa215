#pragma once
// A widget that shows a picture made at run time rather than one from the UI atlas: a level's
// thumbnail decoded from a downloaded PNG, a screenshot. Tinted by its colour like a sprite.
#include "platform/render/Sprite.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

class UITexture : public UIWidget {
  public:
    Sprite texture;  // empty: draws nothing

    // Sets width and height to the picture's size in its own pixels, one pixel per UI unit;
    // false when there is no picture.
    bool MakePixelPerfect();
    // The picture's size scaled down, keeping proportions, to fit maxWidth × maxHeight (0 for no
    // limit on that side); never scaled up.
    bool ScaleToFit(float maxWidth, float maxHeight);

  private:
    Vector2 PictureSize() const;
};

}  // namespace crashlab
