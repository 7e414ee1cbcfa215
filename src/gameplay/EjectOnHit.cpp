#include "gameplay/EjectOnHit.h"

namespace crashlab {

void EjectOnHit::OnTriggerEnter(Collider&) {
    if (slowing) return;
    slowing = true;
    onEject.Invoke();
}

}  // namespace crashlab
