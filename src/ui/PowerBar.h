#pragma once
// The launch gesture: while the launch control is held (the Space key, a press on the launch
// button, or a press-and-hold anywhere on the world) the bar sweeps from empty to full in about
// 0.56 s and back, and letting go launches the run with the bar's value. It also owns the
// buttons beside the bar: launch, reset (shown 5 game seconds after the launch), ready (ends prop
// placing) and end (instead of reset in downloaded levels).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class GameController;
class GameObject;
class UIFilledSprite;
class UITweener;

class PowerBar : public Behaviour {
  public:
    static constexpr float kSweepSpeed = 1.8f;   // bar lengths per second
    static constexpr float kShowResetAfter = 5;  // game seconds after the launch

    Ref<UIFilledSprite> imageSprite;
    bool down = false;
    int32_t side = 0;
    Ref<GameObject> dismount;
    Ref<GameObject> reset;
    Ref<GameObject> ready;
    Ref<GameObject> end;
    Ref<UITweener> dismountPulse;  // the launch button's pulsing scale
    // The bar's panel with its title and track: shown while the bar is used (set-up, prop
    // placing), hidden during the run.
    Ref<GameObject> face;
    Ref<GameController> gc;
    // Presses on the world (not on any interface) hold the control too.
    bool worldPressLaunches = true;

    float Value() const;
    void Value(float amount);

    void dismountDown();
    void dismountUp();
    void resetDismount();
    void readyDismount();
    void prepare();
    void propsplacing();
    void simulating();
    void ShowReset();

    void Start() override;
    void Update() override;

  private:
    Routine coroShowReset();
    RoutineHandle showReset_;
    bool mouseHold_ = false;
};

}  // namespace crashlab
