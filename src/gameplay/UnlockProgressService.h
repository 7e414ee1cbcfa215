#pragma once
// The run scene's unlock progress: hands the controller's end-of-run step to the stored
// percentages, for as long as the scene lives.
#include "gameplay/RunServices.h"
#include "platform/core/Component.h"

namespace crashlab {

class UnlockProgressService : public Behaviour, public UnlockProgress {
  public:
    bool CanUnlockItem(const UnlockableByPlayShopItem& item) override;
    void AddUnlockItem(const UnlockableByPlayShopItem& item, float minMultiply,
                       float maxMultiply) override;
    void Awake() override;

  private:
    ServiceSlot<UnlockProgress>::Registration registration_;
};

}  // namespace crashlab
