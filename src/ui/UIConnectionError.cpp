/*
 * Blocks play behind a full-screen panel while the required connection is missing. SingletonAwake
 * builds the panel hidden, and Update subscribes to the connectivity manager as soon as one
 * exists. From then on its events drive Disconnected, which shows the panel and stops time, and
 * Connected, which hides it and decides whether time may run again.
 */
#include "ui/UIConnectionError.h"

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "services/ConnectInternetManager.h"
#include "services/RemoteSettings.h"
#include "ui/LoadUIAsync.h"
#include "ui/ScreenLook.h"

namespace crashlab {

void UIConnectionError::SingletonAwake() {
    GameObject* rootObject = GameObject::Create("ConnectionErrorRoot", &transform());
    rootObject->AddComponent<UIRoot>()->sortingOrder =
        55;  // under message boxes and the busy cover
    pnlConnectionError = GameObject::Create("ConnectionError", &rootObject->transform());
    auto* shade = pnlConnectionError->AddComponent<UISprite>();  // blocks every touch below
    shade->color = Color{0, 0, 0, 0.6f};
    shade->SetSize(4000, 4000);
    auto* panel =
        GameObject::Create("Panel", &pnlConnectionError->transform())->AddComponent<UISprite>();
    panel->MakeDialogPanel();
    panel->SetSize(720, 340);
    auto* title = MakeLabel("Title", &panel->transform(), 40, LookLight());
    title->bold = true;
    title->Place(UIAnchor::Top, {0, -40});
    title->SetSize(660, 60);
    title->SetText("No connection");
    auto* text = MakeLabel("Text", &panel->transform(), 28, LookLight());
    text->wrap = true;
    text->transform().SetLocalPosition({0, 20, 0});
    text->SetSize(640, 90);
    text->SetText("This game needs the internet. Check your connection and try again.");
    auto* again = GameObject::Create("BtnTryAgain", &panel->transform())->AddComponent<UISprite>();
    again->color = LookGreen();
    again->cornerRadius = 12;
    again->Place(UIAnchor::Bottom, {0, 40});
    again->SetSize(280, 72);
    auto* label = MakeLabel("Label", &again->transform(), 28, LookLight());
    label->bold = true;
    label->SetSize(260, 60);
    label->SetText("TRY AGAIN");
    again->gameObject()->AddComponent<UIButton>()->Bind([this] { OnClickButtonTryAgain(); });
    // Only the panel below this object is switched off. The component itself stays active, so
    // Update goes on running while the panel is hidden.
    pnlConnectionError->SetActive(false);
}

namespace {

// The start-up and boot scenes count their steps in game time: stopped there, the game would
// never start. An offline result heard there waits for the first scene after them.
bool InStartup() {
    const int index = SceneManager::GetActiveScene().buildIndex;
    return index == kStartupSceneIndex || index == kBootSceneIndex;
}

}  // namespace

void UIConnectionError::Update() {
    // This has to come before the check of manager_: once subscribed, Update returns there every
    // frame, and a postponed offline result would never be acted on.
    if (offlinePending_ && !InStartup()) {
        offlinePending_ = false;
        Disconnected();
    }
    if (manager_) return;
    ConnectInternetManager* manager = ConnectInternetManager::instance();
    if (!manager) return;
    manager_ = manager;
    onConnect_ = manager->onConnectInternet.Subscribe([this] { Connected(); });
    onDisconnect_ = manager->onDisconnectInternet.Subscribe([this] { Disconnected(); });
}

void UIConnectionError::OnDestroy() {
    // A set manager_ also means that both subscriptions were made, so no separate flag is needed.
    if (!manager_) return;
    manager_->onConnectInternet.Unsubscribe(onConnect_);
    manager_->onDisconnectInternet.Unsubscribe(onDisconnect_);
}

// Only asks for a new check. The panel closes when the manager reports a connection and Connected
// runs.
void UIConnectionError::OnClickButtonTryAgain() {
    if (ConnectInternetManager* manager = ConnectInternetManager::instance()) manager->Check();
}

void UIConnectionError::Disconnected() {
    // A postponed result passes through here again after the start, so the setting is read afresh
    // at that moment.
    if (!RemoteSettings::InternetRequire()) return;
    if (InStartup()) {
        offlinePending_ = true;
        return;
    }
    pnlConnectionError->SetActive(true);
    // Saving again now would record the panel's own scale of 0, and Connected would then take time
    // as stopped beforehand and leave it stopped.
    if (holding_) return;  // a second offline result while already stopped
    holding_ = true;
    savedScale_ = Time::timeScale();
    savedStep_ = Time::fixedDeltaTime();
    Time::SetTimeScale(0);
}

// Stopped during slow motion at 0.5, the game gets 0.5 back along with its old physics step.
// Clearing the pending flag means that a connection regained during the start shows no panel
// afterwards.
void UIConnectionError::Connected() {
    offlinePending_ = false;
    pnlConnectionError->SetActive(false);
    if (!holding_) return;
    holding_ = false;
    if (savedScale_ == 0) return;        // time was stopped before the panel: not ours to start
    if (Time::timeScale() != 0) return;  // somebody set time while the panel was up
    // The scale is 0 at this point whether or not the game was paused under the panel, so only the
    // game state can tell the two apart.
    const GameController* game = GameController::Instance();
    if (game && game->State() == GAMESTATE::PAUSE) return;  // paused meanwhile
    Time::SetTimeScale(savedScale_);
    Time::SetFixedDeltaTime(savedStep_);
}

}  // namespace crashlab
