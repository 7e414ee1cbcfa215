#pragma once
// The critically damped spring step that every smoothed camera movement uses: it approaches the
// target without overshoot, at most `maxSpeed` fast, in about `smoothTime` seconds.
#include "platform/core/Math.h"

namespace crashlab {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace crashlab
