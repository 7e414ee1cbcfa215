#pragma once
// The older panel base (the seasonal panel's): a panel object that is shown by activating it and
// hidden either at once or after its exit animation. The component sits outside `panel`, so its
// routines keep running while the panel is away. While an animated hide runs, another is ignored.
//
// Each panel kind keeps its own single instance (the first created in a scene wins), so panels of
// different kinds built on this base can live in one scene.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class GameObject;

class GameUIOld : public Behaviour {
  public:
    Ref<GameObject> panel;
    std::function<void()> onHideDone;

    bool IsShow() const;
    bool IsAnimating() const { return animating_; }

    virtual void Show();
    virtual void Hide();
    // Plays the panel's ActiveTweens that play on exit in reverse; after the longest of their
    // times (real seconds) the panel goes, and then `done` runs.
    void TweenAndHide(std::function<void()> done = {});

  private:
    Routine HideAfter(float seconds);

    bool animating_ = false;
};

}  // namespace crashlab
