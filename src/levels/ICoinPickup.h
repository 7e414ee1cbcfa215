#pragma once
// What the level knows of its in-level coin pickups: the level numbers them and tells each its
// level's order (the coin's value), and hears when one has paid out, so that it can remember the
// coin as taken for the rest of the day.
#include <cstdint>

#include "platform/core/Event.h"

namespace crashlab {

class ICoinPickup {
  public:
    virtual ~ICoinPickup() = default;

    int32_t coinIndex = 0;         // set by the level
    int32_t levelOrder = 0;        // set by the level
    Event<int32_t> onCollectCoin;  // raised with coinIndex when the payout is made
};

}  // namespace crashlab
