#pragma once
// The busy overlay: a cover with a text over every screen, whose Cancel button shows only after
// ten seconds of real time.
#include <functional>
#include <string>

#include "platform/core/Singletons.h"

namespace crashlab {

class UILabel;

class LoadingUI : public GameSingleton<LoadingUI> {
  public:
    static constexpr float kCancelAfterSeconds = 10;

    Ref<GameObject> group, btnCancel;
    Ref<UILabel> lblText;

    void ShowLoading(const std::string& text, std::function<void()> onCancel);
    void Hide();
    void ClickCancel();

  protected:
    void SingletonAwake() override;

  private:
    std::function<void()> onClickCancel_;
    RoutineHandle timer_{};
    bool timing_ = false;
};

}  // namespace crashlab
