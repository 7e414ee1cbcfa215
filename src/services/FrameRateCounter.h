#pragma once
// The developer mode's frame-rate counter: a small label in the top-left corner, over every
// screen, that reads "FPS " and the frames drawn per real second, counted over each half second
// of real time (so slow motion and a stopped game do not change it). It shows only while the
// developer mode is on and hides again when it goes off.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class UILabel;

class FrameRateCounter : public Behaviour {
  public:
    static constexpr float kInterval = 0.5f;  // real seconds each reading counts over

    // The reading for `frames` frames drawn in `seconds` of real time, rounded to whole frames.
    static int Rate(int frames, double seconds);
    // What the counter reads ("FPS --" until the first half second has passed).
    std::string text() const;
    bool shown() const;

    void Awake() override;
    void Update() override;

  private:
    Ref<GameObject> root_;
    Ref<UILabel> label_;
    int frames_ = 0;
    double seconds_ = 0;
};

}  // namespace crashlab
