#pragma once
// What a prop slot asks of the run that owns it: a fresh copy of a catalogue prop, and the camera
// that looks at the slot while the player chooses. The game controller provides it.
#include <cstdint>

#include "platform/core/ServiceSlot.h"

namespace crashlab {

class PropPlacer;
class PropsViewCamera;

class IPropPlacerHost {
  public:
    virtual ~IPropPlacerHost() = default;
    // Places a new copy of the catalogue prop `id` on `placer`; an unknown id empties it.
    virtual void placeProp(int32_t id, PropPlacer* placer) = 0;
    // The player picked `placer`: offer the props for it.
    virtual void ChoosePropFor(PropPlacer* placer) = 0;
    virtual PropsViewCamera* PropCamera() = 0;
};

inline ServiceSlot<IPropPlacerHost>& PropPlacerHostSlot() {
    static ServiceSlot<IPropPlacerHost> slot;
    return slot;
}

}  // namespace crashlab
