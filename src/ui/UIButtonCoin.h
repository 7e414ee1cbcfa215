#pragma once
// The coin counter on the menu pages. When the balance changes the label counts from the old to
// the new value over 0.2 s of real time, in ten steps, and ends on the new value.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class Camera;
class GameObject;
class Transform;
class UILabel;

class UIButtonCoin : public MonoSingleton<UIButtonCoin> {
  public:
    static constexpr int kCountSteps = 10;
    static constexpr float kStepSeconds = 0.02f;

    Ref<GameObject> buttonCoin;
    Ref<UILabel> lblCoin;
    Ref<Camera> cam;
    Ref<Transform> coinPosition;  // the coin icon

    void ShowButton(bool show);
    // True when the player has at least `price` coins.
    bool CheckEnoughCoin(int32_t price) const;
    // The coin icon's screen point in pixels (y up), the target of coin animations.
    Vector3 GetScreenPointOfCoin() const;

    void Start() override;
    void OnDestroy() override;

  private:
    Routine CountTo(int32_t from, int32_t to);
    RoutineHandle counting_{};
    EventToken coinToken_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
