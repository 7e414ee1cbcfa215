#pragma once
// The menu's badge: how many achievements are ready to collect, hidden while there are none.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class GameObject;
class UILabel;

class AchievementBadge : public Behaviour {
  public:
    Ref<GameObject> badge;
    Ref<UILabel> lbCount;

    void Refresh();

    void Start() override;
    void OnDestroy() override;

  private:
    EventToken changeToken_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
