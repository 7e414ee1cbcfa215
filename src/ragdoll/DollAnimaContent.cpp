#include "ragdoll/DollAnimaContent.h"

#include "ragdoll/DollAnima.h"

namespace crashlab {

// `anima` and `poseDictionary` are built when the doll is created, so only the pose file is
// content.
void RegisterDollAnima(ComponentRegistry& registry) {
    registry.Register<DollAnima>("DollAnima").Field("poseFile", &DollAnima::poseFile);
}

}  // namespace crashlab
