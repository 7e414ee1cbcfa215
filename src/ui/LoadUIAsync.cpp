/*
 * Covers the screen while a scene loads and shows the progress on a bar. SingletonAwake builds the
 * cover hidden and registers the object as the run's scene switcher; Start then shows it and opens
 * the menu after a delay. The named Load methods all lead to LoadYourAsyncScene, whose coroutine
 * shows the cover, follows the load and hides it again.
 */
#include "ui/LoadUIAsync.h"

#include <cmath>

#include "gameplay/GameplayScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/ScreenLook.h"

namespace crashlab {

void LoadUIAsync::SingletonAwake() {
    registration_ = RunServices::sceneSwitcher.Register(this);
    GameObject* rootObject = GameObject::Create("LoadUIAsyncRoot", &transform());
    // Above the busy overlay of LoadingUI, which sorts at 60.
    rootObject->AddComponent<UIRoot>()->sortingOrder = 90;
    mask = GameObject::Create("Cover", &rootObject->transform());
    auto* cover = mask->AddComponent<UISprite>();
    cover->color = Color::FromRGBA8(0x2B, 0x2D, 0x42);
    cover->SetSize(4000, 4000);
    auto* track = GameObject::Create("Track", &mask->transform())->AddComponent<UISprite>();
    track->color = Color{1, 1, 1, 0.15f};
    track->cornerRadius = 12;
    track->Place(UIAnchor::Center, {0, -120});
    track->SetSize(kFullWidth, 28);
    sprProg = GameObject::Create("Progress", &track->transform())->AddComponent<UISprite>();
    sprProg->color = LookOrange();
    sprProg->cornerRadius = 12;
    // Held at the track's left end, so setting the width alone moves the progress.
    sprProg->Place(UIAnchor::Left, {0, 0});
    sprProg->SetSize(0, 28);
    auto* title = MakeLabel("Title", &mask->transform(), 64, LookLight());
    title->bold = true;
    title->SetSize(900, 100);
    title->transform().SetLocalPosition({0, 40, 0});
    title->SetText("CRASHLAB");
    mask->SetActive(false);
}

void LoadUIAsync::Start() {
    // The cover stays up from the start-up's hand-over until the menu is in.
    mask->SetActive(true);
    sprProg->width = kFullWidth;
    // The object is passed as a parameter, not captured: parameters live in the coroutine's frame,
    // while captures would be gone with the temporary lambda at the first wait.
    StartCoroutine([](LoadUIAsync* self) -> Routine {
        co_await WaitForSeconds(kMenuAfterSeconds);
        self->LoadMenu();
    }(this));
}

void LoadUIAsync::LoadMenu() {
    LoadYourAsyncScene("menu");
}
void LoadUIAsync::LoadGameplay() {
    LoadYourAsyncScene(std::string(kGameplaySceneName));
}
void LoadUIAsync::LoadEditor() {
    LoadYourAsyncScene("editor");
}
void LoadUIAsync::LoadReplay() {
    LoadYourAsyncScene("replay");
}

void LoadUIAsync::LoadYourAsyncScene(const std::string& sceneName, std::function<void()> onDone) {
    // Set outside the coroutine, so loading() is true as soon as the call returns.
    loading_ = true;
    StartCoroutine(
        [](LoadUIAsync* self, std::string name, std::function<void()> onDone) -> Routine {
            self->mask->SetActive(true);
            self->sprProg->width = 0;
            // Gives the cover a frame to appear before the load begins.
            co_await NextFrame();
            auto load = SceneManager::LoadSceneAsync(name);
            // A load that is null or has failed ends the loop like a finished one, so onDone runs
            // and the cover goes in those cases too; onDone is no proof of success. A progress of
            // 0.5 gives a width of 433.
            while (load && !load->isDone && !load->failed) {
                self->sprProg->width = std::nearbyint(load->progress * kFullWidth);
                co_await NextFrame();
            }
            if (onDone) onDone();
            self->mask->SetActive(false);
            self->loading_ = false;
        }(this, sceneName, std::move(onDone)));
}

void LoadUIAsync::Open(const std::string& sceneName) {
    if (LoadUIAsync* overlay = Instance())
        overlay->LoadYourAsyncScene(sceneName);
    else
        SceneManager::LoadScene(sceneName);
}

}  // namespace crashlab
