#include "ui/RewardScreenParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/ScreenShapeLayout.h"

namespace crashlab::rewards {

using namespace style;

GameObject* Holder(Transform* root, std::string_view name) {
    return GameObject::Create(std::string(name), root);
}

UISprite* Page(GameObject* holder, std::string_view name, const std::string& title, float width,
               float height, int depth) {
    UISprite* page = Panel(&holder->transform(), name, width, height);
    page->depth = depth;
    UILabel* heading = Label(&page->transform(), "Title", title, 40, kLightText, true);
    heading->SetSize(width - 360, 56);
    heading->overflow = UIOverflow::Shrink;
    heading->Place(UIAnchor::Top, {0, -18});
    heading->depth = depth + 1;
    return page;
}

void SizePage(UISprite* page, float width, float height, bool tall) {
    page->SetSize(width, height);
    page->transform().SetLocalPosition({0, tall ? 0.0f : -kWidePageDrop, 0});
    if (Transform* title = page->transform().Find("Title"))
        if (auto* label = title->gameObject()->GetComponent<UILabel>())
            label->SetSize(width - 400, label->height);
}

UIButton* DepthButton(Transform* parent, std::string_view name, std::string text, float width,
                      float height, Color fill, std::function<void()> onClick, int depth,
                      float textSize) {
    UIButton* button = Button(parent, name, std::move(text), width, height, fill, textSize);
    button->GetComponent<UISprite>()->depth = depth;
    ButtonLabel(button)->depth = depth + 1;
    button->Bind(std::move(onClick));
    return button;
}

UILabel* DepthLabel(Transform* parent, std::string_view name, std::string text, float size,
                    Color color, int depth, float width, bool bold) {
    UILabel* label = Label(parent, name, std::move(text), size, color, bold);
    label->SetSize(width, size * 1.5f);
    label->overflow = UIOverflow::Shrink;
    label->depth = depth;
    return label;
}

ScreenShapeLayout* FollowShape(GameObject* holder, Transform* root,
                               std::function<void(bool tall)> rule) {
    auto* layout = holder->AddComponent<ScreenShapeLayout>();
    layout->root = root ? root->gameObject()->GetComponent<UIRoot>() : nullptr;
    if (!layout->root) rule(false);
    layout->Add([rule = std::move(rule)](bool tall, const UIRect&) { rule(tall); });
    layout->Apply();
    return layout;
}

void Move(Transform& t, float x, float y) {
    t.SetLocalPosition({x, y, 0});
}

}  // namespace crashlab::rewards
