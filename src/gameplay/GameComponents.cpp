/*
 * Hands the one global component registry to the registration function of each subsystem in turn:
 * the engine's physics, render, audio and UI first, then the game's own parts. Nothing is returned
 * or checked here.
 */
#include "gameplay/GameComponents.h"

#include "editor/play/EditorPlayComponents.h"
#include "gameplay/GameplayComponents.h"
#include "levels/LevelsComponents.h"
#include "platform/audio/AudioContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/render/RenderContent.h"
#include "platform/ui/UIComponents.h"
#include "progression/ProgressionComponents.h"
#include "props/PropsComponents.h"
#include "ragdoll/RagdollComponents.h"

namespace crashlab {

// A subsystem with component types of its own needs its call in this list, or object templates
// cannot name them.
void RegisterGameComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUIComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterLevelsComponents(registry);
    RegisterRagdollComponents(registry);
    RegisterPropsComponents(registry);
    RegisterEditorPlayComponents(registry);
    RegisterGameplayComponents(registry);
}

}  // namespace crashlab
