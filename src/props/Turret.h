#pragma once
// Turrets: when a doll part enters the turret's volume the turret aims at it and shoots
// `arrowCount` projectiles from its barrel, one every `delayShoot` seconds, once per run. The
// arrow turret shoots arrows, the blade turret exploding blades.
#include <cstdint>
#include "platform/core/Math.h"

#include "levels/IStaticObject.h"
#include "levels/Prop.h"
#include "levels/PropInterfaces.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class Turret : public Prop, public IStaticObject, public IResetWithLevel {
  public:
    static constexpr int32_t kResetCount = 10;

    TemplateRef arrowPrefab;
    Ref<Transform> aimer;
    int32_t arrowCount = kResetCount;
    float delayShoot = 0.4f;
    bool canAttack = true;
    Ref<Transform> barrel;
    bool canSimulate = true;
    Vector3 basePosition{};

    // Turns the aimer towards `target` (about z, in degrees).
    void Aim(Vector3 target);

    void StopSimulate() override { canSimulate = false; }
    void StartSimulate() override { canSimulate = true; }
    void SavePosition() override;
    void ResetObject() override;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

  protected:
    virtual void Fire(GameObject* projectile) = 0;

  private:
    Routine Shoot(Ref<Transform> target, float delay);
};

class ArrowTurret : public Turret {
  public:
    void Awake() override;
    LevelResetStep ResetStep() const override { return LevelResetStep::ResetArrowTurret; }
    void ResetWithLevel() override { ResetObject(); }

  protected:
    void Fire(GameObject* projectile) override;
};

class BladeTurret : public Turret {
  public:
    void allowShoot() { canAttack = true; }
    LevelResetStep ResetStep() const override { return LevelResetStep::AllowBladeTurret; }
    void ResetWithLevel() override { allowShoot(); }

  protected:
    void Fire(GameObject* projectile) override;
};

}  // namespace crashlab
