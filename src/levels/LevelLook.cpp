/*
 * On start, has each SkyBackground found choose its colours again, since the sky itself decides
 * whether this look is used.
 */
#include "levels/LevelLook.h"

#include "levels/SkyBackground.h"
#include "platform/core/Engine.h"

namespace crashlab {

void LevelLook::Start() {
    for (SkyBackground* sky : FindObjectsOfType<SkyBackground>()) sky->Apply();
}

}  // namespace crashlab
