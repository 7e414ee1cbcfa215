#pragma once
// The one place through which gameplay changes the engine's time scale and physics step: normal
// speed, a short slow motion when a bone breaks or a blade strikes, and a full stop while the
// revival offer or the pause is shown. OnGameTimeChange tells dolls and vehicles the playback
// speed their sounds' pitch should follow.
//
// Slow motion scales the physics step with the time scale, so the simulation keeps the same
// number of steps per game second and stays as smooth as at normal speed. A new slow motion
// restarts the effect instead of stacking; stopping time does not cancel it, and its game-time
// wait stands still until time runs again. The picture is drawn a little desaturated while time
// runs slow.
#include "levels/GameTimeService.h"
#include "platform/core/Routine.h"

namespace crashlab {

class GameTimeManager : public GameTimeService {
  public:
    static constexpr float kSlowSaturation = 0.75f;

    RoutineHandle cSlow;                  // the running slow motion, if any
    float globalTime = 1;                 // the normal time scale
    float slowAmount = 0.5f;              // time scale and step factor during slow motion
    float fixedDeltaTime = 1.0f / 60.0f;  // the normal physics step

    // The registered manager, or null (also when the registered game-time service is another
    // kind).
    static GameTimeManager* instance();

    void normalTime() override;
    void slowTime(float time) override;
    void StopTime() override;

    void Start() override;
    // Keypad minus slows time without a timer or event; keypad plus restores it.
    void Update() override;

  private:
    Routine coroSlowTime(float time);
    void ApplySlowTime();
};

}  // namespace crashlab
