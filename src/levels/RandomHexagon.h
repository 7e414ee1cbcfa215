#pragma once
// A group of decorative elements scattered over the play area at the start of every game: about
// one element per 4000 square units, the rest of its children switched off. The elements show
// the player's chosen element picture (CustomizeManager::Element).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace crashlab {

class RandomHexagon : public Behaviour {
  public:
    bool isRotate = true;      // elements get a random turn, unless a chosen element says otherwise
    float pixelsPerUnit = 40;  // of the element pictures
    void Reposition(Vector2 boundX, Vector2 boundY);

  private:
    std::string shownSprite_;  // the picture the children show, once one was given
    // Decoration draws from a stream of its own, seeded from the group's name, so it never moves
    // the game's seeded random numbers (a run file plays the same with or without elements).
    RandomStream scatter_;
    bool seeded_ = false;
};

}  // namespace crashlab
