#pragma once
// Keeps every screen clear of the advert banner: it listens to the facade's banner event and
// reserves the banner's height along the bottom edge of the UI (UIRoot::SetReservedBottom), so
// each root lays its content out above the strip; a hidden banner (-1) gives the room back. It
// reads the banner's current height when it starts, so screens built while the banner is up are
// laid out clear of it from their first frame. One long-lived object serves every scene.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class BridgeController;

class BannerClearance : public Behaviour {
  public:
    // The banner's height in pixels (-1 or 0 when hidden) as UI units on the current screen.
    static float UnitsFor(int pixels);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Listen();
    Ref<BridgeController> bridge_;
    EventToken token_;
};

}  // namespace crashlab
