#pragma once
// The scene-switch overlay: a long-lived cover with a progress bar that stays up while a named
// scene loads. It opens "menu" two seconds after it starts, and every later change of scene goes
// through it. Scenes are opened directly, without cover, when it does not exist.
#include <functional>
#include <string>

#include "gameplay/RunServices.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class UISprite;

inline constexpr int kStartupSceneIndex = 0;
inline constexpr int kBootSceneIndex = 1;
inline constexpr int kMenuSceneIndex = 3;
inline constexpr int kEditorSceneIndex = 4;
inline constexpr int kReplaySceneIndex = 5;

class LoadUIAsync : public GameSingleton<LoadUIAsync>, public SceneSwitcher {
  public:
    static constexpr float kFullWidth = 866;
    static constexpr float kMenuAfterSeconds = 2;

    Ref<UISprite> sprProg;
    Ref<GameObject> mask;

    void LoadMenu() override;
    void LoadGameplay();
    void LoadEditor() override;
    void LoadReplay() override;
    void LoadYourAsyncScene(const std::string& sceneName, std::function<void()> onDone = {});
    bool loading() const { return loading_; }

    // Through the overlay when it exists, else at once.
    static void Open(const std::string& sceneName);

    void Start() override;

  protected:
    void SingletonAwake() override;

  private:
    ServiceSlot<SceneSwitcher>::Registration registration_;
    bool loading_ = false;
};

}  // namespace crashlab
