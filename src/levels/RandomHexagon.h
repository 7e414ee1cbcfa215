#pragma once
// A group of decorative elements scattered over the play area at the start of every game: about
// one element per 4000 square units, the rest of its children switched off.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class RandomHexagon : public Behaviour {
  public:
    bool isRotate = true;  // elements get a random turn
    void Reposition(Vector2 boundX, Vector2 boundY);
};

}  // namespace crashlab
