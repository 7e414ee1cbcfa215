#pragma once
// The side-view camera of the run scene. During the set-up and the run it follows the doll's
// spine, widening the view the further the doll runs ahead of it, and it shakes when explosions
// ask. While props are placed it leaves the doll and frames either the whole level or the slot
// being filled. It moves in physics steps, so it stands still whenever time is stopped (the
// revival offer, the pause).
#include "gameplay/GameController.h"
#include "levels/CameraShake.h"
#include "levels/PropsViewCamera.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class Camera;
class Transform;

class IngameCamera : public MonoSingleton<IngameCamera>,
                     public PropsViewCamera,
                     public ICameraShake {
  public:
    Ref<GameController> gc;
    float _time = 0.1f;
    float _zoom = 0.2f;
    Vector3 _velocity{};
    Vector3 _newPosition{};
    float _originOrtho = 0;
    float _newOrtho = 0;
    float _orthoVelocity = 0;
    float _shakeStrength = 0;
    Ref<Camera> cam;
    float CameraSmoothTime = 0.01f;
    float maxZoom = 40;
    // The narrowest strip of the world the view may show, in world units (0: no floor). A tall
    // or narrow window would otherwise show a few units either side of the doll, losing the
    // launch and the first obstacle; the view size rises until this width fits.
    float minVisibleWidth = 0;

    float TimeZoom() const { return _time; }
    void TimeZoom(float seconds) { _time = seconds; }
    float OrthoSize() const;
    void OrthoSize(float size);
    // The smallest view size that shows `minVisibleWidth` at the camera's current aspect.
    float MinOrthoSize() const;
    Transform* dollTarget() const;

    // A prop slot was chosen (the camera moves close to it) or a prop was placed (back to the
    // whole map).
    void ChooseProp(Vector3 position);
    void DonePlaceProp();
    // Shakes for `duration` game seconds; a second shake takes over at once, and the first one's
    // end calms the camera.
    void Shake(float duration, float strength) override;

    void FixedUpdate() override;
    void OnDestroy() override;

  protected:
    void SingletonAwake() override;

  private:
    Routine coroShake(float duration, float strength);
    ServiceSlot<PropsViewCamera>::Registration registration_;
    ServiceSlot<ICameraShake>::Registration shakeRegistration_;  // explosions ask for shakes
    RandomStream shakeRandom_;  // its own numbers, so a shake never changes how a run plays
};

}  // namespace crashlab
