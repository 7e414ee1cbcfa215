#pragma once
// The ride the doll sits on: rigid bodies (frame, wheels, seats ...) held together by breakable
// joints and drawn with sprites. Every body carries a VehiclePart, every body named "Wheel" a
// VehicleWheel with a motorised hinge. At the launch startEngine turns the wheels' motors on at a
// speed scaled by the launch power and plays a rising engine sound; the engine stops when the doll
// lets go, when a core part breaks off, or when forced. Special vehicles replace startEngine with
// their own launch.
//
// Before the launch the bodies are kinematic and follow the vehicle's hierarchy; startEngine puts
// them all directly under the root and makes them dynamic. An engine runs at most once per run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ActionList.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/InstantiateObject.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Doll;
class GameTimeService;
class Rigidbody;
class VehiclePart;
class VehicleWheel;

class Vehicle : public InstantiateObject {
  public:
    // Bodies with this tag are carried along but get no part behaviour (decorations, cargo).
    static constexpr std::string_view kCustomItemTag = "CustomItem";
    static constexpr float kStopGuard = 1;      // game seconds in which stopEngine is ignored
    static constexpr float kStartPitch = 0.1f;  // engine pitch at the start, before the first frame
    static constexpr float kPitchPerSecond = 0.2f;  // rise per second at full power

    std::vector<Ref<VehiclePart>> parts;    // wheels included, filled at creation
    std::vector<Ref<VehicleWheel>> wheels;  // filled by startEngine
    Ref<AudioSource> engineAudio;           // may be none: the vehicle runs silently
    float breakForce = 0;                   // given to every part's joint
    float breakTorque = 0;
    float targetVelocity = 0;  // wheel motor target at full power, degrees per second
    std::string prefix;        // the doll's pose row for this vehicle ("Car", "Skate", ...)
    int32_t totalBreaks = 0;   // joints of this vehicle broken in the run
    int32_t holdMultiple = 1;  // scales the doll's grip joints' break force
    std::shared_ptr<const AudioClip> vehicleEngine;
    TemplateRef vehicleAudioPrefab;  // under every part: first child knocks, second crashes
    float timeRun = 0;               // seconds the engine has run, for the pitch
    float engineAmount = 0;          // the launch power given to startEngine
    bool allowSound = true;
    float maxPitch = 4;
    float timeFromeStart = 0;  // game time of the engine start
    ActionList onStopEngine;   // run whenever the engine stops

    bool running() const { return running_; }
    float totalMass() const { return totalMass_; }
    const std::vector<Ref<Rigidbody>>& rbs() const { return rbs_; }
    // The first part, the one a rocket pushes.
    VehiclePart* PartToPush() const;

    // Starts the engine with the launch power in [0, 1]; `doll` is the rider.
    virtual void startEngine(float amount, Doll* doll);
    // Asked for every frame once the doll lets go, and by a core part that breaks off; ignored in
    // the engine's first second.
    virtual void stopEngine();
    // The same without the one-second guard.
    void ForceStopEngine();
    void OnGameTimeChange(float timeScale);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  protected:
    // Every part directly under the root and dynamic: the joints hold the vehicle together now.
    void ReleaseParts();
    bool running_ = false;

  private:
    void StopNow();

    std::vector<Ref<Rigidbody>> rbs_;
    float totalMass_ = 0;
    Ref<GameTimeService> gameTime_;
    EventToken gameTimeSubscription_{};
};

}  // namespace crashlab
