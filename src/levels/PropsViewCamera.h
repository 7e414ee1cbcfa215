#pragma once
// What the level and the run set on the in-run camera while props are placed: the prop view, the
// whole-map view, where it looks and the slots it may be pointed at. The follow camera builds on
// it.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Transform;

class PropsViewCamera {
  public:
    virtual ~PropsViewCamera() = default;
    bool propsView = false;
    bool isMapView = false;
    Vector3 propViewPos{};  // the slot the prop view looks at
    Vector3 mapViewCamPos{};
    float mapViewCamSize = 0;
    std::vector<Ref<Transform>> loadedPropPlacers;
};

}  // namespace crashlab
