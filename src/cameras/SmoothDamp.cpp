#include "cameras/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace crashlab {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float result = limitedTarget + (change + temp) * k;
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change{current.x - target.x, current.y - target.y, current.z - target.z};
    const float maxChange = maxSpeed * smoothTime;
    const float length = std::sqrt(change.x * change.x + change.y * change.y + change.z * change.z);
    if (length > maxChange && length > 0) {
        const float s = maxChange / length;
        change = {change.x * s, change.y * s, change.z * s};
    }
    const Vector3 limitedTarget{current.x - change.x, current.y - change.y, current.z - change.z};
    const Vector3 temp{(velocity.x + omega * change.x) * deltaTime,
                       (velocity.y + omega * change.y) * deltaTime,
                       (velocity.z + omega * change.z) * deltaTime};
    velocity = {(velocity.x - omega * temp.x) * k, (velocity.y - omega * temp.y) * k,
                (velocity.z - omega * temp.z) * k};
    Vector3 result{limitedTarget.x + (change.x + temp.x) * k,
                   limitedTarget.y + (change.y + temp.y) * k,
                   limitedTarget.z + (change.z + temp.z) * k};
    // Past the target, seen along the direction of travel: stop there.
    const Vector3 toTarget{target.x - current.x, target.y - current.y, target.z - current.z};
    const Vector3 beyond{result.x - target.x, result.y - target.y, result.z - target.z};
    if (toTarget.x * beyond.x + toTarget.y * beyond.y + toTarget.z * beyond.z > 0) {
        result = target;
        velocity = {};
    }
    return result;
}

}  // namespace crashlab
