#pragma once
// A meteor shower: from a second after it starts, `numSpawn` independent schedules each drop a
// meteor every quarter to three quarters of a second somewhere between its bounds, while the run
// is in play.
#include <cstdint>
#include "platform/core/Math.h"

#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"

namespace crashlab {

class MeteorShower : public Behaviour {
  public:
    TemplateRef meteorPrefab;
    float boundLeft = -10;
    float boundRight = 10;
    int32_t numSpawn = 2;

    void spawnMeteor();
    void Start() override;
};

}  // namespace crashlab
