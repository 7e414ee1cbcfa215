#pragma once
// Gets every item's picture ready while the menu stands idle, a few milliseconds a frame, so the
// shop's cards find them in memory: on the first start they are drawn (3 to 8 ms each), on
// later starts read back from the data folder (about 1 ms each). A card that asks before its
// picture's turn still gets it at once (ItemPictureCache makes it then). Nothing is done before
// the menu is up, during a run, or when nothing is drawn (a headless run without pictures), so
// neither the loading screen nor a run pays for it.
#include <cstddef>

#include "platform/core/Component.h"

namespace crashlab {

class ItemPictureWarmup : public Behaviour {
  public:
    // Time spent on pictures in one frame, in milliseconds; the picture that passes it finishes.
    double budgetMilliseconds = 4;

    // Makes the long-lived object that carries it (kept across scenes).
    static ItemPictureWarmup* Create();

    bool done() const { return done_; }
    std::size_t readied() const { return readied_; }

    void Update() override;

  private:
    int kind_ = 0;           // index into the four picture kinds
    std::size_t index_ = 0;  // position in that kind's pool
    std::size_t readied_ = 0;
    bool done_ = false;
};

}  // namespace crashlab
