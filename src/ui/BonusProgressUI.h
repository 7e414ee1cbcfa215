#pragma once
// The level-bonus gauge of normal levels: a bar over a band of 50 percentage points with six
// labels ten points apart, the one for the current ten-point step pulsing. Past 300 % the band
// stops at 250 to 300 and the last label pulses.
#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/CustomRemap.h"

namespace crashlab {

class PlayerPersistentData;
class TweenScale;
class UIFilledSprite;
class UILabel;

class BonusProgressUI : public Behaviour {
  public:
    static constexpr float kSmoothing = 0.05f;  // of the way to the target per frame

    Ref<PlayerPersistentData> data;
    Ref<UIFilledSprite> fill;
    std::array<Ref<UILabel>, 6> lbls;
    std::array<Ref<TweenScale>, 6> pulses;
    CustomRemap customRemap;
    float savedStartValue = -1;
    float savedChild = -1;
    // The level's continuous bonus in percent; the level model's by default.
    std::function<float()> bonusPercent;

    void Draw(float b, bool smooth);
    // The label that pulses now, or -1.
    int pulsing() const { return pulsing_; }

    void Start() override;
    void Update() override;

  private:
    void Pulse(int index);
    bool started_ = false;
    int pulsing_ = -1;
};

}  // namespace crashlab
