/*
 * Drives kinematic movers out along their negative up axis and back in endless coroutines. Start
 * clears old coroutines and launches Move, which shifts the body once per physics step. Piston
 * adds each step to the mover's current position and counts the distance, while PistonVer2
 * computes every position from its own transform and a timer. Both compare the current scale with
 * the one measured in Awake, so Awake must come first.
 */
#include "props/Piston.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropSupport.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {

// ---- the head ---------------------------------------------------------------------------------

void PistonHead::OnCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject;
    // The parent lookup lets a hit on a child object count for its doll or vehicle.
    if (other &&
        (other->GetComponentInParent<Doll>(true) || other->GetComponentInParent<Vehicle>(true)))
        PropActivity::Note(*this, "pushed");
}

// A kinematic head can be turned a little by the bodies it hits (the physics layer lets contacts
// nudge kinematic bodies); a piston never turns, so the head keeps its rig's turn.
void Piston::HoldTurn() {
    if (mover) mover->MoveRotation(transform().rotation());
}

void PistonVer2::HoldTurn() {
    if (mover) mover->MoveRotation(transform().rotation());
}

// ---- Piston -----------------------------------------------------------------------------------

void Piston::Awake() {
    originScale = transform().localScale().x;
}

// Scaling the rig scales the stroke: amount 4 with the scale doubled since Awake gives 8.
float Piston::StrokeDistance() const {
    return amount * transform().localScale().x / originScale;
}

// A multiplier of 1 adds a tenth: distance 4 in 0.5 seconds gives 8 * 1.1 = 8.8.
float Piston::StrokeSpeed() const {
    return StrokeDistance() / time * (speedMultipli / 10 + 1);
}

void Piston::Start() {
    if (random) {
        time = Random::Range(0.3f, 0.65f);
        delay = Random::Range(0.0f, 0.12f);
    }
    StopAllCoroutines();
    StartSimulation();
}

// Does not end a Move that is already running, so stop that one first or both will push the mover.
void Piston::StartSimulation() {
    corouMove = StartCoroutine(Move());
}

void Piston::StopSimulation() {
    if (mover) mover->transform().SetLocalPosition({});
    StopCoroutine(corouMove);
}

Routine Piston::Move() {
    if (!mover) co_return;
    mover->transform().SetLocalPosition({});
    float moved = 0;
    co_await WaitForFixedUpdate();
    for (;;) {
        for (int direction : {-1, 1}) {
            // The stroke ends on the step that completes it: the turn (or the rest below) starts
            // at once, not a step later.
            for (;;) {
                // Speed is read again on each step, so changes act mid-stroke. At 8.8 units per
                // second and 0.02-second steps, a stroke of 4 takes 23 steps of 0.176 and ends at
                // 4.048.
                const float step = StrokeSpeed() * Time::fixedDeltaTime();
                mover->MovePosition(mover->position() + mover->transform().up() *
                                                            (static_cast<float>(direction) * step));
                HoldTurn();
                moved += std::fabs(step);
                if (moved >= StrokeDistance()) break;
                co_await WaitForFixedUpdate();
            }
            // Only the extended end rests for the delay.
            if (direction < 0) co_await WaitForSeconds(delay);
            moved = 0;
            co_await WaitForFixedUpdate();
        }
    }
}

// ---- PistonVer2 -------------------------------------------------------------------------------

void PistonVer2::Awake() {
    originScale = transform().localScale().x;
}

void PistonVer2::SetSpeedMultipli(float value) {
    speedMultipli_ = std::clamp(value, 1.0f, 10.0f);
}

float PistonVer2::StrokeDistance() const {
    return amount * transform().localScale().x / originScale;
}

// Time 0.5 at multiplier 1 gives 0.375 seconds, or 18.75 steps of 0.02, which rounds to 19 steps
// and 0.38 seconds. Less than half a step rounds to 0.
float PistonVer2::StrokeTime(float step) const {
    return step * std::nearbyint(time / (speedMultipli_ / 3 + 1) / step);
}

void PistonVer2::Start() {
    StopAllCoroutines();
    StartSimulation();
}

void PistonVer2::StartSimulation() {
    corouMove = StartCoroutine(Move());
    isPause = false;
}

void PistonVer2::StopSimulation() {
    if (mover) mover->transform().SetLocalPosition({});
    StopCoroutine(corouMove);
}

Routine PistonVer2::Move() {
    if (!mover) co_return;
    mover->transform().SetLocalPosition({});
    co_await WaitForSeconds(delay);
    for (;;) {
        const float f = Time::fixedDeltaTime();
        float stroke = StrokeTime(f);
        float timer = 0;
        co_await WaitForFixedUpdate();
        for (;;) {
            if (!isPause) {
                stroke = StrokeTime(f);
                // A stroke rounded to 0 must not be divided by; the head then stays at its base.
                const float travel = stroke > 0 ? StrokeDistance() / stroke : 0;
                // When a higher speed shortens the stroke midway, this keeps the head from passing
                // the full distance.
                timer = std::min(timer, stroke);
                mover->MovePosition(transform().position() -
                                    mover->transform().up() * (travel * timer));
                HoldTurn();
                timer += f;
                // The head is placed before the timer advances, so 19 steps need 20 placements, 0
                // to 19. The 0.99 margin allows the last one despite rounding in the summed timer.
                if (timer >= stroke + 0.99f * f) break;
            }
            // A pause freezes the timer but not the coroutine, so the stroke resumes where it
            // stood.
            co_await WaitForFixedUpdate();
        }
        co_await WaitForSeconds(delay);
        timer = stroke;
        co_await WaitForFixedUpdate();
        for (;;) {
            if (!isPause) {
                stroke = StrokeTime(f);
                const float travel = stroke > 0 ? StrokeDistance() / stroke : 0;
                timer = std::max(timer, 0.0f);
                mover->MovePosition(transform().position() -
                                    mover->transform().up() * (travel * timer));
                HoldTurn();
                timer -= f;
                // Mirrors the outward test: the stroke ends once the head has been placed at timer
                // 0.
                if (timer <= -0.99f * f) break;
            }
            co_await WaitForFixedUpdate();
        }
        co_await WaitForSeconds(delay);
    }
}

}  // namespace crashlab
