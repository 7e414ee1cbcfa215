#pragma once
// A rain of arrows: the first doll part to enter its volume sets off `arrowCount` volleys of two
// arrows each, spread along the shower's width, once per run.
#include <cstdint>
#include "platform/core/Math.h"

#include "levels/PropInterfaces.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace crashlab {

class ArrowShower : public Behaviour, public IResetWithLevel {
  public:
    TemplateRef arrowPrefab;
    bool canAttack = true;
    int32_t arrowCount = 6;
    float delayShoot = 0.25f;
    float shootRange = 6;

    void allowShoot() { canAttack = true; }
    LevelResetStep ResetStep() const override { return LevelResetStep::ArmArrowShower; }
    void ResetWithLevel() override { canAttack = true; }
    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Volley(float delay);
};

}  // namespace crashlab
