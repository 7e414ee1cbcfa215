#include "gameplay/GameComponents.h"

#include "gameplay/GameplayComponents.h"
#include "levels/LevelsComponents.h"
#include "platform/AudioContent.h"
#include "platform/ComponentRegistry.h"
#include "platform/PhysicsContent.h"
#include "platform/RenderContent.h"
#include "platform/UIComponents.h"
#include "progression/ProgressionComponents.h"
#include "ragdoll/RagdollComponents.h"

namespace crashlab {

void RegisterGameComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUIComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterLevelsComponents(registry);
    RegisterRagdollComponents(registry);
    RegisterGameplayComponents(registry);
}

}  // namespace crashlab
