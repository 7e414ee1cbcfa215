#pragma once
// The in-run camera's shake, as explosions ask for it. The follow camera registers itself in the
// slot; until one does, a shake does nothing.
#include "platform/core/ServiceSlot.h"

namespace crashlab {

class ICameraShake {
  public:
    virtual ~ICameraShake() = default;
    virtual void Shake(float duration, float strength) = 0;
};

inline ServiceSlot<ICameraShake>& CameraShakeSlot() {
    static ServiceSlot<ICameraShake> slot;
    return slot;
}

inline void ShakeCamera(float duration, float strength) {
    if (ICameraShake* camera = CameraShakeSlot().get()) camera->Shake(duration, strength);
}

}  // namespace crashlab
