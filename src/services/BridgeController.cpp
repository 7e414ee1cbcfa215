/*
 * Shows one advert card at a time, keeps a banner strip, and sends events and user properties to
 * the developer log and the analytics file. Update drives the start: the first frame stores the
 * camera aspect and marks the advert requests as made, fetched remote settings trigger the cloud
 * step once, and later frames feed the idle gate. The show methods check test mode and card_
 * before opening a card; its closing handler then logs the outcome and runs the caller's
 * callbacks. LoadOnceTime comes before all this, since it sets testGame and starts the gate.
 */
#include "services/BridgeController.h"

#include <filesystem>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Uuid.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "services/AdvertCard.h"
#include "services/ConnectInternetManager.h"
#include "services/DeveloperMode.h"
#include "services/PlatformChecks.h"
#include "services/RemoteSettings.h"
#include "services/ServiceConfig.h"

namespace crashlab {
namespace {

constexpr const char* kAmountOpenKey = "Amount_Open";
constexpr const char* kCameraAspectKey = "CameraAspectGame";
constexpr const char* kDeviceIdFile = "device_id";

// The device's own identifier for analytics: a random id made once and kept in the data folder.
std::string DeviceId() {
    // Without a data folder the id is empty. A missing file, or text that is not a lower-case
    // UUID, leads to a new id that replaces the file's content.
    const auto folder = Files::DataFolder();
    if (!folder) return {};
    const auto file = *folder / kDeviceIdFile;
    if (auto text = Files::ReadAll(file); text && IsLowerCaseUuid(*text)) return *text;
    std::string id = NewUuidV4();
    Files::AtomicSave(file, id);
    return id;
}

// A finger or button that is merely held gives false; what counts is the frame in which a press
// begins or ends.
bool PressedOrReleased() {
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::anyKeyDown())
        return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) return true;
    return false;
}

}  // namespace

// The gate gets its clock as a function, so it reads the current game time whenever it asks and
// not one fixed value.
BridgeController::BridgeController() : gate([] { return Time::timeAsDouble(); }) {}

void BridgeController::LoadOnceTime() {
    testGame = ServiceConfig::Load().testGame;
    SettingsStore& settings = SettingsStore::Shared();
    // Counts this start: on the first one the key is absent, so 0 becomes 1.
    settings.SetInt(kAmountOpenKey, settings.GetInt(kAmountOpenKey, 0) + 1);
    gate.Start();
}

// The order matters: FirstFrame sets requested_, without which IsInterstitialReady would refuse an
// idle advert in the same frame. Both start steps set their flag first, so each runs once.
void BridgeController::Update() {
    if (!firstFrameDone_) FirstFrame();
    if (!isCloudReady && RemoteSettings::IsFetched()) CloudReady();
    IdleInterstitial();
}

void BridgeController::FirstFrame() {
    firstFrameDone_ = true;
    // The first scene's camera is up by now.
    const Camera* camera = Camera::main();
    SettingsStore::Shared().SetFloat(kCameraAspectKey,
                                     camera ? camera->aspect() : kDefaultCameraAspect);
    // The advert manager's first requests; the local provider has its cards at once.
    if (!testGame) {
        LogAdsEvent("ads_reward_load", "");
        LogAdsEvent("ad_inter_load", "");
        LogAdsEvent("ad_aoa_load", "");
    }
    // Set in test mode too, because the start waits for IsAdvertManagerReady and would otherwise
    // never see it true.
    requested_ = true;
}

void BridgeController::CloudReady() {
    isCloudReady = true;
    LogEvent("app_open");
    SetUserProperty("user_id", DeviceId());
    DeveloperMode::Note("BridgeController: cloud services ready");
}

void BridgeController::IdleInterstitial() {
    if (testGame || !RemoteSettings::AllowShowInterIngame()) return;
    // An advert on screen counts as a touch: the idle time starts again when it closes.
    const bool touched = PressedOrReleased() || card_;
    // IdleFrame stands first in the condition so that the gate sees each frame that gets here,
    // even while a card is up and nothing can be shown.
    if (!gate.IdleFrame(touched, isLoadGameSuccess) || !IsInterstitialReady()) return;
    Interstitial("ingame_ads", {}, {});
}

// Nothing in this class clears card_, so readiness returns only when the Ref itself reads as null
// after the card is gone.
bool BridgeController::IsInterstitialReady() const {
    return requested_ && !card_;
}

void BridgeController::ShowRewarded(const std::string& placement, std::function<void()> onRewarded,
                                    std::function<void()> /*onFailed: never called*/) {
    if (testGame) {
        if (onRewarded) onRewarded();
        return;
    }
    // Logged before the card check, so refused requests count as attempts too; inter_attempt, by
    // contrast, is logged only once the interstitial is sure to show.
    LogEvent("reward_attempt");
    if (card_) {  // none ready while one is up: ask for the next, call nothing
        LogAdsEvent("ads_reward_load", placement);
        return;
    }
    LogAdsEvent("ads_reward_show", placement);
    // The handler runs long after this call has returned, so it holds a Ref and tests it before
    // using the controller.
    Ref<BridgeController> self = this;
    card_ =
        AdvertCard::Open(AdvertKind::Rewarded, placement, advertSeconds,
                         [self, placement, onRewarded = std::move(onRewarded)](bool watched) {
                             if (!self) return;
                             // The outcome is logged before the reward runs and the next load
                             // after it, so the file keeps that order whatever the reward handler
                             // logs itself.
                             self->LogAdsEvent(watched ? "ads_reward_complete" : "ads_reward_fail",
                                               placement, watched ? "" : "closed");
                             if (watched && onRewarded) onRewarded();
                             self->LogAdsEvent("ads_reward_load", placement);
                         });
}

void BridgeController::ShowInterstitial(const std::string& placement,
                                        std::function<void()> onClosed,
                                        std::function<void()> onDone, bool alwayShowInters) {
    if (testGame) {
        if (onClosed) onClosed();
        if (onDone) onDone();
        return;
    }
    // The gate is asked even when alwayShowInters overrides its answer. The flag does not override
    // readiness: with a card already up the advert is skipped, onClosed runs at once and onDone is
    // dropped.
    const bool allowed = IsCheckShowInter() || alwayShowInters;
    if (!allowed || !IsInterstitialReady()) {
        if (onClosed) onClosed();
        return;
    }
    gate.startShow = true;
    LogEvent("inter_attempt");
    Interstitial(placement, std::move(onClosed), std::move(onDone));
}

// Neither asks the gate nor sets startShow, yet closing still reaches the gate through
// Interstitial. When nothing is shown only onClosed runs, in test mode as well.
void BridgeController::ShowInterstitialAOA(const std::string& placement,
                                           std::function<void()> onClosed,
                                           std::function<void()> onDone, bool /*always*/) {
    if (testGame || !IsInterstitialReady()) {
        if (onClosed) onClosed();
        return;
    }
    Interstitial(placement, std::move(onClosed), std::move(onDone));
}

// Callers must have checked IsInterstitialReady, since this assigns card_ without looking at the
// old one. The idle route passes empty callbacks, which is why each is tested before its call.
void BridgeController::Interstitial(const std::string& placement, std::function<void()> onClosed,
                                    std::function<void()> onDone) {
    LogAdsEvent("ad_inter_show", placement);
    LogAdsEvent("ad_inter_impression", placement);
    Ref<BridgeController> self = this;
    card_ = AdvertCard::Open(
        AdvertKind::Interstitial, placement, advertSeconds,
        [self, placement, onClosed = std::move(onClosed),
         onDone = std::move(onDone)](bool) mutable {
            if (!self) return;
            // The gate learns of the closing at once, ahead of the delayed callbacks, so it is up
            // to date if one of them asks for another advert.
            self->gate.OnInterstitialClosed();
            // The callbacks follow at the ends of the next two frames, as the platform's do.
            auto later = [](std::function<void()> closed, std::function<void()> done) -> Routine {
                // For a card closed in frame 10, closed runs at the end of frame 11 and done at
                // the end of frame 12.
                co_await NextFrame();
                co_await WaitForEndOfFrame();
                if (closed) closed();
                co_await NextFrame();
                co_await WaitForEndOfFrame();
                if (done) done();
            };
            // The callbacks go in as parameters, not captures: a coroutine keeps its parameters in
            // its own frame, while captures would die with the lambda object.
            self->StartCoroutine(later(std::move(onClosed), std::move(onDone)));
            self->LogAdsEvent("ad_inter_load", placement);
        });
}

void BridgeController::ShowAppOpen(const std::string& placement) {
    if (testGame || !IsInterstitialReady()) return;
    LogAdsEvent("ad_aoa_show", placement);
    // The empty handler means that closing this card neither informs the gate nor logs a new load.
    // It still occupies card_ and so blocks other adverts.
    card_ = AdvertCard::Open(AdvertKind::Interstitial, placement, advertSeconds, [](bool) {});
}

void BridgeController::ShowBanner() {
    if (testGame || !RemoteSettings::AllowShowBanner()) return;
    // Built once and afterwards only switched on and off, so ads_banner_loaded is logged once and
    // the adaptive setting is read only at the first showing.
    if (!banner_) {
        // A strip of its own above the screens, along the bottom edge; it takes no touches, so it
        // never eats a press meant for the game.
        GameObject* rootObject = GameObject::Create("BannerRoot", &transform());
        auto* root = rootObject->AddComponent<UIRoot>();
        root->sortingOrder = 45;
        // The strip is what the other screens keep clear of, so it stays on the real edge; and it
        // measures itself on the real screen from the start, before its first frame.
        root->keepClearOfBottomStrip = false;
        root->SetScreenSize(Input::screenWidth(), Input::screenHeight());
        auto* strip =
            GameObject::Create("Banner", &rootObject->transform())->AddComponent<UISprite>();
        strip->color = Color::FromRGBA8(0x2B, 0x2D, 0x42, 235);
        strip->raycastTarget = false;
        // A stretched strip takes its width from the root, so only the height is set; the other
        // kind is fixed at 728 by 60 units.
        if (RemoteSettings::AllowBannerAdaptive()) {
            strip->SetAnchor(UIAnchorX::Stretch, UIAnchorY::Bottom);
            strip->pivot = {0.5f, 0};
            strip->height = kBannerHeight;
        } else {
            strip->Place(UIAnchor::Bottom);
            strip->SetSize(728, kBannerHeight);
        }
        auto* label = GameObject::Create("Label", &strip->transform())->AddComponent<UILabel>();
        label->SetFontSize(20);
        label->color = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
        label->SetSize(700, 40);
        label->SetText("Advertisement");
        label->raycastTarget = false;
        banner_ = rootObject;
        LogAdsEvent("ads_banner_loaded", "banner");
    }
    // Activation comes before the report, because GetBannerHeightInPixels gives 0 for an inactive
    // banner and listeners would receive that.
    banner_->SetActive(true);
    onBannerState.Invoke(GetBannerHeightInPixels());
}

void BridgeController::HideBanner() {
    if (banner_) banner_->SetActive(false);
    // Sent even when no banner was ever built.
    onBannerState.Invoke(-1);
}

bool BridgeController::bannerShown() const {
    return banner_ && banner_->activeSelf();
}

int BridgeController::GetBannerHeightInPixels() const {
    if (!bannerShown()) return 0;
    // Relies on the strip being the root's first child, as ShowBanner builds it.
    const auto* strip = banner_->transform().GetChild(0)->GetComponent<UISprite>();
    // Adding a half before the cast rounds to the nearest pixel: 89.6 becomes 90 and 89.4 becomes
    // 89.
    return static_cast<int>(strip->screenRect().height() + 0.5f);
}

void BridgeController::LogEvent(const std::string& eventName) {
    DeveloperMode::Note("LogEvent: " + eventName);
    AnalyticsLog::Write(eventName);
}

void BridgeController::LogEvent(const std::string& eventName, const std::string& paramName,
                                const std::string& paramValue) {
    DeveloperMode::Note("LogEvent: " + eventName + " " + paramName + "=" + paramValue);
    AnalyticsLog::Write(eventName, {{paramName, paramValue}});
}

void BridgeController::LogEvent(const std::string& eventName,
                                const AnalyticsLog::Parameters& parameters) {
    // The note carries the event's name alone; the parameters go only to the file.
    DeveloperMode::Note("LogEvent: " + eventName);
    AnalyticsLog::Write(eventName, parameters);
}

void BridgeController::LogAdsEvent(const std::string& eventType, const std::string& placement,
                                   const std::string& errorMsg) {
    DeveloperMode::Note("LogAdsEvent: " + eventType + " " + placement);
    // Both parameters are written even when empty, so the lines of advert events share the same
    // keys.
    AnalyticsLog::Write(eventType, {{"placement", placement}, {"errormsg", errorMsg}});
}

void BridgeController::SetUserProperty(const std::string& name, const std::string& value) {
    DeveloperMode::Note("SetUserProperty: " + name + "=" + value);
    AnalyticsLog::WriteUserProperty(name, value);
}

bool BridgeController::CheckForUpdate() const {
    return crashlab::CheckForUpdate(CRASHLAB_VERSION);
}

// Looks at the interfaces afresh and resolves no names, so the answer can differ from
// ConnectInternetManager's isOnline. A failed listing comes back as a disabled state; the error
// text is not used.
bool BridgeController::HasInternet() const {
    std::string error;
    return crashlab::HasInternet(DesktopWifiState()->State(&error) ==
                                 WifiStatus::WIFI_STATE_ENABLED);
}

void BridgeController::RateGame(const std::function<void()>& onRateRewarded) {
    // The qualifier is essential: the member hides the free function of the same name, and without
    // it this would call itself without end.
    crashlab::RateGame(onRateRewarded);
}

}  // namespace crashlab
