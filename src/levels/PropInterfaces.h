#pragma once
// The small interfaces through which the level and the editor drive the props that stand in a
// level: re-speed them from the editor's slider, pause them while the player edits them, and sweep
// them back for a new run.
#include <cstdint>

namespace crashlab {

// A prop whose working speed the editor's slider sets; levels store it as a whole number.
class IChangeableSpeedProp {
  public:
    virtual ~IChangeableSpeedProp() = default;
    virtual void SetSpeed(float speed) = 0;
    virtual float GetSpeed() const = 0;
};

// A prop that keeps still while the player edits it and moves on afterwards.
class IPauseWhenEditing {
  public:
    virtual ~IPauseWhenEditing() = default;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
};

// The things a new run sweeps up anywhere in the scene, in this order: projectiles still flying or
// stuck from the last run go first, then launchers and gloves are re-armed. The props live above
// the level model, so the level reaches them through this.
enum class LevelResetStep : int32_t {
    DestroyArrow = 0,
    DestroyBlade,
    ResetArrowTurret,
    ArmArrowShower,
    AllowBladeTurret,
    ResetBoxing,
    RearmTriggers,  // one-shot trigger volumes of the level
};

class IResetWithLevel {
  public:
    virtual ~IResetWithLevel() = default;
    virtual LevelResetStep ResetStep() const = 0;
    virtual void ResetWithLevel() = 0;
};

}  // namespace crashlab
