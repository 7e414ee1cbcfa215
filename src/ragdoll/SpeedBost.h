#pragma once
// The speed-up pad, a level prop: while a running vehicle's part stays inside its trigger, the pad
// pushes that part along its own right axis. Its arrow graphic runs along waypoints in a loop.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Collider;
class TweenPosition;
class Transform;
class VehiclePart;

class SpeedBost : public Behaviour {
  public:
    float _force = 1000;
    std::vector<Ref<Transform>> transforms;  // the arrow's waypoints
    Ref<TweenPosition> _TransMove;           // moves the arrow graphic
    int32_t i = 0;
    Ref<VehiclePart> component;  // the vehicle part found last
    Vector3 force{};             // the last force applied

    // The arrow's next leg: on to the next waypoint, back to the first after the last.
    void LoopMove();

    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider& other) override;

  private:
    EventToken finished_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
