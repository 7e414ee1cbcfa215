/*
 * Creates a named object under the given parent and gives it a label with size and colour, but no
 * text.
 */
#include "ui/ScreenLook.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace crashlab {

UILabel* MakeLabel(const std::string& name, Transform* parent, float size, Color color) {
    auto* label = GameObject::Create(name, parent)->AddComponent<UILabel>();
    label->SetFontSize(size);
    label->color = color;
    return label;
}

}  // namespace crashlab
