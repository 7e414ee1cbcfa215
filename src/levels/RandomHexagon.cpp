#include "levels/RandomHexagon.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace crashlab {

void RandomHexagon::Reposition(Vector2 boundX, Vector2 boundY) {
    const double area = std::abs(static_cast<double>(boundX.y - boundX.x) * (boundY.y - boundY.x));
    const int count = SaturatingCast<int>(RoundHalfEven(area / 4000));
    Transform& group = transform();
    for (int i = 0; i < group.childCount(); ++i) {
        GameObject* element = group.GetChild(i)->gameObject();
        element->SetActive(i < count);
        if (i >= count) continue;
        element->transform().SetLocalPosition(
            {Random::Range(boundX.x, boundX.y), Random::Range(boundY.x, boundY.y), 0});
        if (isRotate)
            element->transform().SetLocalRotation(
                Quaternion::Euler({0, 0, Random::Range(0.f, 360.f)}));
    }
}

}  // namespace crashlab
