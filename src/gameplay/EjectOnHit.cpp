/*
 * Invokes the action list once per arming.
 */
#include "gameplay/EjectOnHit.h"

#include "props/PropSupport.h"

namespace crashlab {

void EjectOnHit::OnTriggerEnter(Collider&) {
    if (slowing) return;
    // Set before the actions, so a nested entry returns at once.
    slowing = true;
    PropActivity::Note(*this, "ejected");
    onEject.Invoke();
}

}  // namespace crashlab
