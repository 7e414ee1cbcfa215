/*
 * Registers the game's scenes with the scene manager and builds the simpler ones. The start-up
 * builder makes the long-lived services first, then draws a cover with a progress bar and hands
 * both to a LoadingManager, together with a list of conditions to wait for and a set of advert
 * callbacks. Its LoadScene call comes last, once those fields are filled in, with the boot scene
 * as target. The boot scene creates the LoadUIAsync object. The editor and replay scenes share one
 * plain page whose button leads back to the menu.
 */
#include "ui/StartupScenes.h"

#include <string>

#include "editor/EditorModeData.h"
#include "gameplay/GameplayScene.h"
#include "levels/Level.h"
#include "levels/SkyBackground.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "services/BridgeController.h"
#include "services/ConnectInternetManager.h"
#include "services/DesktopNotifier.h"
#include "services/DeveloperMode.h"
#include "services/FrameRateCounter.h"
#include "services/NotificationManager.h"
#include "services/RemoteSettings.h"
#include "services/ServiceConfig.h"
#include "ui/BannerClearance.h"
#include "ui/LoadUIAsync.h"
#include "ui/LoadingManager.h"
#include "ui/LoadingUI.h"
#include "ui/MenuSceneBuilder.h"
#include "ui/MessageBox.h"
#include "ui/ScreenLook.h"
#include "ui/SettingsRecoveryNotice.h"
#include "ui/UIConnectionError.h"

namespace crashlab {
namespace {

// How long the start waits for each service before it goes on without it.
constexpr float kServiceWaitSeconds = 8;

// Gives a scene its sky, its tagged camera and its UI root. Only the root is returned, because
// callers hang their widgets below it; the boot scene needs no widgets and ignores the result.
GameObject* Page(const char* name) {
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<BackgroundGradient>();
    sky->AddComponent<SkyBackground>();  // the player's chosen sky
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
    GameObject* root = GameObject::Create(name);
    root->AddComponent<UIRoot>();
    return root;
}

// Returns the sprite, not the UIButton, so that the caller can place it. No action is bound here:
// the caller fetches the UIButton from the same object and calls Bind on it.
UISprite* Button(const char* name, Transform* parent, const char* text, Color color) {
    auto* sprite = GameObject::Create(name, parent)->AddComponent<UISprite>();
    sprite->color = color;
    sprite->cornerRadius = 12;
    sprite->SetSize(300, 80);
    auto* label = MakeLabel("Label", &sprite->transform(), 34, LookLight());
    label->bold = true;
    label->SetSize(280, 60);
    label->SetText(text);
    sprite->gameObject()->AddComponent<UIButton>();
    return sprite;
}

// The title is 60 narrower than the card, so a card 760 wide gets a title box of 700. The caller
// adds its own content below the returned panel.
UISprite* Card(Transform* parent, const std::string& title, float w, float h) {
    auto* panel = GameObject::Create("Panel", parent)->AddComponent<UISprite>();
    panel->MakePanel();
    panel->SetSize(w, h);
    auto* heading = MakeLabel("Title", &panel->transform(), 64, LookLight());
    heading->bold = true;
    heading->Place(UIAnchor::Top, {0, -40});
    heading->SetSize(w - 60, 90);
    heading->SetText(title);
    return panel;
}

// The managers that are looked up first are made only when missing, so building the start-up scene
// again keeps the ones already there, with the hosts and the provider they were given.
void MakeLongLivedServices() {
    BuildScope scope;
    const ServiceConfig config = ServiceConfig::Load();
    if (!ConnectInternetManager::instance()) {
        auto* connectivity =
            GameObject::Create("ConnectInternetManager")->AddComponent<ConnectInternetManager>();
        connectivity->hosts = config.timeServers;
    }
    if (!NotificationManager::instance()) {
        GameObject* object = GameObject::Create("NotificationManager");
        // The start-up scene gives way to the boot scene, and without this call the object would
        // go with it.
        DontDestroyOnLoad(object);
        auto* notifications = object->AddComponent<NotificationManager>();
        notifications->provider = MakeDesktopNotifier(config.appName);
    }
    if (!MessageBoxManager::Instance())
        GameObject::Create("MessageBoxManager")->AddComponent<MessageBoxManager>();
    if (!LoadingUI::Instance()) GameObject::Create("LoadingUI")->AddComponent<LoadingUI>();
    if (!UIConnectionError::Instance())
        GameObject::Create("UIConnectionError")->AddComponent<UIConnectionError>();
    if (!FindObjectOfType<BannerClearance>()) {
        GameObject* clearance = GameObject::Create("BannerClearance");
        DontDestroyOnLoad(clearance);
        clearance->AddComponent<BannerClearance>();
    }
    GameObject* developer = GameObject::Create("DeveloperMode");
    DontDestroyOnLoad(developer);
    developer->AddComponent<DeveloperMode>();
    developer->AddComponent<FrameRateCounter>();
}

// The order matters: the services exist and the settings fetch is under way before the loader gets
// the conditions that ask about them.
void BuildStartupScene(Scene&) {
    CreateRunServices(false);
    // The editor data is made when the editor needs it; the demo levels are in the level folder
    // from the version's first start on all the same.
    EditorModeData::CopyDemoLevelsOnFirstStart();
    MakeLongLivedServices();
    // Only starts the fetch. The loader's second wait asks for the result, for at most 8 seconds.
    RemoteSettings::FetchAtStart();

    GameObject* root = Page("StartupUI");
    // The title, track, bar and both texts all sit below this one object, so switching the mask
    // off takes the whole loading picture away with it.
    GameObject* mask = GameObject::Create("Mask", &root->transform());
    auto* cover = mask->AddComponent<UISprite>();
    cover->color = Color::FromRGBA8(0x2B, 0x2D, 0x42);
    cover->SetSize(4000, 4000);
    auto* title = MakeLabel("Title", &mask->transform(), 72, LookLight());
    title->bold = true;
    title->SetSize(900, 110);
    title->transform().SetLocalPosition({0, 60, 0});
    title->SetText("CRASHLAB");
    auto* track = GameObject::Create("Track", &mask->transform())->AddComponent<UISprite>();
    track->color = Color{1, 1, 1, 0.15f};
    track->cornerRadius = 12;
    track->transform().SetLocalPosition({0, -110, 0});
    track->SetSize(LoadingManager::kFullWidth, 28);
    auto* bar = GameObject::Create("Bar", &track->transform())->AddComponent<UISprite>();
    bar->color = LookOrange();
    bar->cornerRadius = 12;
    // Anchored to the track's left edge with width 0, so a growing width fills the track from left
    // to right. The track is kFullWidth wide, which makes that width the full bar.
    bar->Place(UIAnchor::Left, {0, 0});
    bar->SetSize(0, 28);
    auto* loadingText = MakeLabel("Loading", &mask->transform(), 30, LookLight());
    loadingText->SetSize(400, 44);
    loadingText->transform().SetLocalPosition({-60, -160, 0});
    auto* percent = MakeLabel("Percent", &mask->transform(), 30, LookGreen());
    percent->bold = true;
    percent->SetSize(160, 44);
    percent->transform().SetLocalPosition({120, -160, 0});

    auto* loader = GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    loader->loadingImg = bar;
    loader->mask = mask;
    loader->txtLoading = loadingText;
    loader->textProcess = percent;
    loader->nextScene = kBootSceneIndex;
    // Each wait has a name, a condition and a time limit. The conditions look the service up at
    // every call, so one that appears late is still noticed.
    loader->waits = {
        {"the connectivity manager", [] { return ConnectInternetManager::instance() != nullptr; },
         kServiceWaitSeconds},
        {"the remote settings", [] { return RemoteSettings::IsFetched(); }, kServiceWaitSeconds},
    };
    // The advert facade: its cloud check and advert manager are waited for like the other
    // services, and it shows the start's advert and the banner (none in a test build).
    Ref<BridgeController> bridge = BridgeController::Instance();
    // The lambdas hold their own copy of the reference, since the local one ends with this
    // function, and test it at each call. Without a bridge the condition stays false and the wait
    // ends by its time limit.
    loader->waits.push_back({"the advert facade's cloud check",
                             [bridge] { return bridge && bridge->isCloudReady; },
                             kServiceWaitSeconds});
    loader->waits.push_back({"the advert manager",
                             [bridge] { return bridge && bridge->IsAdvertManagerReady(); },
                             kServiceWaitSeconds});
    // Without a bridge, or in a test game, these five callbacks are not set. onLoadGameSuccess is
    // assigned outside this block, so a test game still gets its isLoadGameSuccess flag.
    if (bridge && !bridge->testGame) {
        loader->adverts.interstitialReady = [bridge] {
            return bridge && bridge->IsInterstitialReady();
        };
        loader->adverts.showInterstitial = [bridge](const std::string& placement) {
            if (bridge) bridge->ShowInterstitialAOA(placement, {});
        };
        // This is the same test as the advert manager wait above, whereas the interstitial has a
        // readiness check of its own.
        loader->adverts.appOpenReady = [bridge] {
            return bridge && bridge->IsAdvertManagerReady();
        };
        loader->adverts.showAppOpen = [bridge](const std::string& placement) {
            if (bridge) bridge->ShowAppOpen(placement);
        };
        loader->adverts.showBanner = [bridge] {
            if (bridge) bridge->ShowBanner();
        };
    }
    loader->adverts.onLoadGameSuccess = [bridge] {
        if (bridge) bridge->isLoadGameSuccess = true;
    };
    // A missing connectivity manager counts as offline.
    loader->isOnline = [] {
        const ConnectInternetManager* m = ConnectInternetManager::instance();
        return m && m->isOnline;
    };
    // The local advert provider is ready at once, so loading begins now.
    loader->LoadScene();
}

// The page itself stays empty. The scene is there for the LoadUIAsync object, whose class the MENU
// button below uses to change scene.
void BuildBootScene(Scene&) {
    Page("BootUI");
    GameObject::Create("LoadUIAsync")->AddComponent<LoadUIAsync>();
}

void BuildBackPage(const char* name, const char* title, const char* text) {
    GameObject* root = Page(name);
    UISprite* panel = Card(&root->transform(), title, 760, 380);
    auto* line = MakeLabel("Text", &panel->transform(), 28, LookLight());
    line->SetSize(680, 80);
    line->wrap = true;
    line->transform().SetLocalPosition({0, 20, 0});
    line->SetText(text);
    UISprite* back = Button("BtnMenu", &panel->transform(), "MENU", LookOrange());
    back->transform().SetLocalPosition({0, -100, 0});
    // The name must match the one the menu scene is registered under in RegisterGameScenes.
    back->GetComponent<UIButton>()->Bind([] { LoadUIAsync::Open("menu"); });
}

}  // namespace

// Each scene registered here gets a name and a build index, and both are in use: LoadUIAsync::Open
// takes the name, while the loader's nextScene takes the index.
void RegisterGameScenes() {
    SceneManager::RegisterScene("startup", kStartupSceneIndex, BuildStartupScene);
    SceneManager::RegisterScene("boot", kBootSceneIndex, BuildBootScene);
    RegisterGameplayScene();
    RegisterRunMusic();
    SceneManager::RegisterScene("menu", kMenuSceneIndex, BuildMenuScene);
    SceneManager::RegisterScene("editor", kEditorSceneIndex, [](Scene&) {
        BuildBackPage("EditorUI", "EDITOR", "The level editor is not in this version yet.");
    });
    SceneManager::RegisterScene("replay", kReplaySceneIndex, [](Scene&) {
        BuildBackPage("ReplayUI", "REPLAY", "Replays of the last run are not in this version yet.");
    });
}

}  // namespace crashlab
