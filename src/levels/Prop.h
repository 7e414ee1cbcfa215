#pragma once
// A catalogue prop: the item the player puts on a level's prop slot. It adds nothing to the item
// base; the prop's behaviour sits in its own components on the same template.
#include "progression/InstantiateObject.h"

namespace crashlab {

class Prop : public InstantiateObject {};

}  // namespace crashlab
