#pragma once
// The achievement screen: one entry per achievement of the pool, in pool order, made the first
// time the screen opens and bound again on every later opening and every change of progress.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class AchievementBadge;
class AchievementItem;
class GameObject;
class Transform;
class UIGrid;
class UIScrollView;

class UIAchievement : public Behaviour {
  public:
    Ref<GameObject> menuPanel, page;
    Ref<UIGrid> grid;
    Ref<UIScrollView> scrollView;
    Ref<AchievementBadge> badge;
    std::vector<Ref<AchievementItem>> entries;
    std::function<AchievementItem*(Transform* parent)> makeEntry;

    void Show();
    // Binds every entry again and refreshes the badge.
    void Rebind();
    void Back();
    bool shown() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    EventToken changeToken_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
