#pragma once
// Plays the interface tweens of its own object together, over one shared time: forward when the
// object is enabled (an entrance), in reverse when a caller takes the object away (an exit; see
// App::TweenAndHide). Each play starts every tween from its beginning in that direction.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class UITweener;

class ActiveTween : public Behaviour {
  public:
    static constexpr float kDefaultSeconds = 0.4f;

    bool isPlayOnEnable = true;
    bool isPlayOnDisable = true;  // the exit helpers play this one in reverse
    float time = kDefaultSeconds;

    // `onDone` becomes the only completion listener of the first tween (none when empty).
    void PlayForward(std::function<void()> onDone = {});
    void PlayReverse(std::function<void()> onDone = {});

    void OnEnable() override;

  private:
    void Play(bool forward, std::function<void()> onDone);

    Ref<UITweener> listened_;
    EventToken token_{};
};

}  // namespace crashlab
