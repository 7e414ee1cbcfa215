#pragma once
// One row of the season panel: a mission's text, greyed with a tick once collected, and a collect
// button while it is completed and not yet collected. It follows the mission's progress.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class GameObject;
class HalloweenMission;
class UILabel;

class HalloweenMissionUI : public Behaviour {
  public:
    std::shared_ptr<HalloweenMission> linkMission;
    Ref<UILabel> lblDescription;
    Ref<GameObject> tick, btnCollect;
    Color inProgressColor = Color::FromRGBA8(0x32, 0x32, 0x32);
    Color collectedColor = Color::FromRGBA8(0x8D, 0x93, 0xA6);

    void SetMission(std::shared_ptr<HalloweenMission> mission);
    void Refresh();
    void ClickCollect();

    void OnDestroy() override;

  private:
    void StopListening();
    EventToken token_{};
};

}  // namespace crashlab
