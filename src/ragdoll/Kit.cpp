#include "ragdoll/Kit.h"

namespace crashlab {

// A kit that only decorates the doll has nothing to do at launch and no uses.
void Kit::Attach(Doll* /*doll*/) {}
void Kit::StartSimulate(Doll* /*doll*/) {}
int32_t Kit::useKit() {
    return 0;
}

}  // namespace crashlab
