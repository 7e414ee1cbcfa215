/*
 * Builds styled widgets: the simple builders create a named GameObject under the parent, add one
 * component, set it up and return it. Button is the composite one, with a sprite as the face, a
 * Label child for the text and the UIButton on the face's own object. ButtonLabel later finds that
 * child by its name, so both functions must use the same one.
 */
#include "services/ScreenStyle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

namespace crashlab::style {

// Alpha is kept, so an outline stays as opaque as its fill.
Color Darker(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

UILabel* Label(Transform* parent, std::string_view name, std::string text, float size, Color color,
               bool bold) {
    auto* label = GameObject::Create(std::string(name), parent)->AddComponent<UILabel>();
    label->SetFontSize(size);
    label->SetSize(400, size * 1.4f);
    label->color = color;
    label->bold = bold;
    // Text takes no touches, so a tap on a button's label is left to the face behind it.
    label->raycastTarget = false;
    label->SetText(std::move(text));
    return label;
}

UISprite* Panel(Transform* parent, std::string_view name, float width, float height) {
    auto* panel = GameObject::Create(std::string(name), parent)->AddComponent<UISprite>();
    panel->MakePanel();
    panel->SetSize(width, height);
    return panel;
}

UISprite* Card(Transform* parent, std::string_view name, float width, float height) {
    auto* card = GameObject::Create(std::string(name), parent)->AddComponent<UISprite>();
    card->color = kCard;
    card->cornerRadius = 12;
    card->outlineWidth = 2;
    card->outlineColor = Darker(kCard, 0.75f);
    card->SetSize(width, height);
    return card;
}

UIButton* Button(Transform* parent, std::string_view name, std::string text, float width,
                 float height, Color fill, float textSize) {
    auto* face = GameObject::Create(std::string(name), parent)->AddComponent<UISprite>();
    face->color = fill;
    face->cornerRadius = 12;
    face->outlineWidth = 3;
    face->outlineColor = Darker(fill, 0.65f);
    face->SetSize(width, height < kButtonHeight ? kButtonHeight : height);
    // Weighted brightness of the fill: kGreen comes to about 0.55 and gets light text, kCard to
    // about 0.96 and gets dark text.
    const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    UILabel* label = Label(&face->transform(), "Label", std::move(text), textSize,
                           luminance > 0.7f ? kDarkText : kLightText, true);
    // Replaces the box that Label chose; the face's height is read back because it may have been
    // raised to kButtonHeight.
    label->SetSize(width - 16, face->height - 8);
    label->overflow = UIOverflow::Shrink;
    return face->gameObject()->AddComponent<UIButton>();
}

UILabel* ButtonLabel(UIButton* button) {
    if (!button) return nullptr;
    Transform* child = button->transform().Find("Label");
    return child ? child->gameObject()->GetComponent<UILabel>() : nullptr;
}

}  // namespace crashlab::style
