#pragma once
// The base of every menu page: its content object, shown with one tween group and hidden with
// another (tweens under the content, picked by group number). A page starts hidden. Showing
// while shown or while the show animation runs, and hiding while hidden or while the hide
// animation runs, do nothing; a hide deactivates the content when its animation ends.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UITweenGroup.h"

namespace crashlab {

enum class StartAction { Show = 0, Hide = 1 };

class GameUI : public Behaviour {
  public:
    static constexpr int kShowGroup = 1;
    static constexpr int kHideGroup = 2;

    bool debug = false;  // log shows and hides
    Ref<GameObject> _group;
    UITweenGroup showAnimation{nullptr, kShowGroup};
    UITweenGroup hideAnimation{nullptr, kHideGroup};
    StartAction _startAction = StartAction::Hide;

    bool IsShow() const { return shown_; }

    virtual void OnCreate() {}
    virtual void SShow();
    virtual void HHide();

    void Awake() override;

  protected:
    // Where the page stands when it is created.
    virtual bool StartsShown() const { return false; }

  private:
    bool shown_ = false;
};

}  // namespace crashlab
