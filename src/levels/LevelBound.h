#pragma once
// Two corners that mark out a rectangle of a level (the editor's play-area frame).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class LevelBound : public Behaviour {
  public:
    Vector2 point1{};
    Vector2 point2{};

    Vector2 GetCenter() const {
        return {(point1.x + point2.x) * 0.5f, (point1.y + point2.y) * 0.5f};
    }
    Vector2 GetSize() const;
};

}  // namespace crashlab
