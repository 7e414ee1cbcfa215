#pragma once
// The keyboard drives the run until the in-run screen and its power bar take over: hold Space to
// charge the launch power and release to launch, the arrow keys change the pose, the number keys
// pick an owned doll (or say why not), R starts the set-up again and P pauses. Labels show the
// power, the score and the keys.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class UILabel;

class RunKeys : public Behaviour {
  public:
    static constexpr float kChargeSeconds = 1.2f;  // from no power to full power

    Ref<UILabel> powerLabel;
    Ref<UILabel> scoreLabel;
    Ref<UILabel> hintLabel;
    float power = 0;
    bool charging = false;
    // Why the last number key picked no doll, shown in place of the key hints for a while.
    std::string notice;

    void Update() override;

  private:
    void ShowLabels();
    float noticeLeft_ = 0;  // real seconds
};

}  // namespace crashlab
