#pragma once
// A coin standing in a built-in level. When the doll or its vehicle touches it, it flies to the
// on-screen coin counter, speeding up every physics step, and pays levelOrder x 10 + 100 coins
// when it arrives; the level then remembers it as taken until the catalogue's daily reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/ICoinPickup.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;

class CoinIngame : public Behaviour, public ICoinPickup {
  public:
    // The tag of the on-screen coin counter the coin flies to.
    static constexpr const char* kCounterTag = "CoinCounter";
    // Within this distance of the counter's point the coin has arrived.
    static constexpr float kArriveDistance = 4;

    Ref<AudioSource> collectSound;
    Ref<AudioSource> collectSound2;
    Ref<ParticleSystem> starParticle;
    Ref<GameObject> renderCoin;  // the visible coin
    Ref<GameObject> buttonCoin;  // the coin counter, taken at the first frame
    Ref<Camera> mainCamera;      // taken at the first frame
    float startSpeed = 20;
    float maxSpeed = 250;
    float speedMultiplier = 1;
    float speedIncrease = 1.15f;
    bool flying = false;
    float velocity = 0;

    // What the coin pays: levelOrder x 10 + 100.
    int32_t Payout() const;

    void CollectCoin();
    void Done();

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Coins paid out since the last Clear, for run reports.
    struct Pickup {
        std::string level;
        int32_t coin = 0;
        int32_t paid = 0;
    };
    static const std::vector<Pickup>& Picked();
    static void ClearPicked();

  private:
    bool paid_ = false;
};

}  // namespace crashlab
