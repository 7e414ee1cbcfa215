#pragma once
// Pistons: a kinematic mover that strokes out along its down direction and back, for ever, from
// the first frame. Piston runs at a fixed speed per stroke with an optional random rhythm;
// PistonVer2 makes each stroke a whole number of physics steps, takes the editor's speed slider
// and stands still while edited.
#include "levels/PropInterfaces.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class Rigidbody;

// On the moving head of a piston: notes in the run's prop record that the piston pushed a doll
// or a vehicle.
class PistonHead : public Behaviour {
  public:
    void OnCollisionEnter(const Collision& collision) override;
};

class Piston : public Behaviour {
  public:
    Ref<Rigidbody> mover;
    float amount = 4;   // stroke length at the template's scale
    float time = 0.5f;  // seconds per stroke
    float delay = 0.2f;
    bool random = false;
    float originScale = 1;
    float speedMultipli = 1;
    RoutineHandle corouMove;

    float StrokeDistance() const;
    float StrokeSpeed() const;  // per second
    void StartSimulation();
    void StopSimulation();

    void Awake() override;
    void Start() override;

  private:
    Routine Move();
    void HoldTurn();
};

class PistonVer2 : public Behaviour, public IChangeableSpeedProp, public IPauseWhenEditing {
  public:
    Ref<Rigidbody> mover;
    float amount = 4;
    float time = 0.5f;
    float delay = 0.3f;
    float originScale = 1;
    RoutineHandle corouMove;
    bool isPause = false;

    float speedMultipli() const { return speedMultipli_; }
    void SetSpeedMultipli(float value);  // kept in 1..10
    void SetSpeed(float speed) override { SetSpeedMultipli(speed); }
    float GetSpeed() const override { return speedMultipli_; }
    void Pause() override { isPause = true; }
    void Continue() override { isPause = false; }
    void PauseSimulation() { Pause(); }
    void ContinueSimulation() { Continue(); }

    float StrokeDistance() const;
    // A stroke lasts a whole number of physics steps of length `step`.
    float StrokeTime(float step) const;
    void StartSimulation();
    void StopSimulation();

    void Awake() override;
    void Start() override;

  private:
    float speedMultipli_ = 1;
    Routine Move();
    void HoldTurn();
};

}  // namespace crashlab
