#pragma once
// What a doll (and the vehicle it rides) needs of the run it takes part in: whether the run is
// being simulated, where its points go, the end-of-run calls its rest test makes, and where
// spawned riders are put. The run
// controller implements it and registers itself in `current`; with no run registered (a doll on
// a menu backdrop, a test) a doll scores nothing and ends nothing.
#include <cstdint>

#include "platform/core/ServiceSlot.h"
#include "ragdoll/ScoreType.h"

namespace crashlab {

class Transform;

class RunLink {
  public:
    virtual ~RunLink() = default;

    virtual bool IsSimulating() const = 0;
    virtual void addScore(int64_t amount, SCORE_TYPE type) = 0;
    virtual void endGame() = 0;
    virtual void startCountEndGame() = 0;
    virtual void stopCountEndgame() = 0;
    // The doll let go of its vehicle: the eject button has nothing left to do.
    virtual void HideEjectButton() = 0;
    // Where a spawned doll and vehicle go when their spawner names no parent.
    virtual Transform* RunTransform() = 0;

    static inline ServiceSlot<RunLink> current;
};

}  // namespace crashlab
