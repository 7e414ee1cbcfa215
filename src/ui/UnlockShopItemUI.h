#pragma once
// The unlock announcement: "Unlock <item>" with the item's picture, a button that restarts the
// run with the new doll or vehicle, and a close button.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Singletons.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

class GameObject;
class UILabel;
class UISprite;

class UnlockShopItemUI : public MonoSingleton<UnlockShopItemUI> {
  public:
    Ref<GameObject> panel;
    Ref<UILabel> lbName;
    Ref<UISprite> sprItem;
    UnlockableByPlayShopItem item;

    void SetItem(const UnlockableByPlayShopItem& unlocked);
    void Show();
    void Hide();
    bool shown() const;
    void ClickTrial();
    void ClickClose() { Hide(); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace crashlab
