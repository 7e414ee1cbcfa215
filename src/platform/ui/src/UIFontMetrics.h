#pragma once
// Label measuring with the game's fonts (TextPainter), bound by the UI draw pass so that lines
// wrap where the drawn text really ends.
#include "platform/ui/UITextMetrics.h"

namespace crashlab {

class UIFontMetrics final : public UITextMetrics {
  public:
    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;
};

}  // namespace crashlab
