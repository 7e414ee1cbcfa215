#pragma once
// The one object through which the game shows adverts, logs analytics events and user
// properties, and reads the remote settings. It survives scene changes; a second one destroys
// its own object. Behind it stand the local providers: the advert card (AdvertCard), a banner
// strip along the bottom of the screen and the JSON-lines analytics file (AnalyticsLog). When an
// interstitial may show is the gate's decision (InterstitialGate, on the game clock).
//
// A rewarded advert calls its reward handler only when the player watched it to the end and
// pressed to finish; a closed one calls nothing. While one advert is up a second request shows
// nothing and calls nothing, so a reward can never be paid twice for one card.
//
// The facade's own log lines go through the developer mode, which lets them out only when it is
// on and always redacted.
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Singletons.h"
#include "services/AnalyticsLog.h"
#include "services/InterstitialGate.h"

namespace crashlab {

class AdvertCard;
class UIWidget;

class BridgeController : public GameSingleton<BridgeController> {
  public:
    static constexpr float kDefaultCameraAspect = 0.56f;
    static constexpr float kBannerHeight = 60;  // interface units

    // A test build without adverts: rewards are granted at once, interstitials skipped. Read
    // from the service configuration when the facade starts.
    bool testGame = false;
    // Real seconds an advert card plays before it can be finished.
    float advertSeconds = 3;
    // The cloud services have answered at launch (the remote settings are in).
    bool isCloudReady = false;
    // The start-up has handed over to the first scene.
    bool isLoadGameSuccess = false;

    InterstitialGate gate;

    // The banner's state: its height in pixels when shown, -1 when hidden.
    Event<int> onBannerState;

    BridgeController();

    void ShowRewarded(const std::string& placement, std::function<void()> onRewarded,
                      std::function<void()> onFailed = {});
    void ShowInterstitial(const std::string& placement, std::function<void()> onClosed,
                          std::function<void()> onDone = {}, bool alwayShowInters = false);
    // The start's interstitial: skips the gate.
    void ShowInterstitialAOA(const std::string& placement, std::function<void()> onClosed,
                             std::function<void()> onDone = {}, bool alwayShowInters = true);
    void ShowAppOpen(const std::string& placement);
    bool IsCheckShowInter() { return gate.IsCheckShowInter(); }
    // An advert of the kind can be shown now (none is up).
    bool IsInterstitialReady() const;
    // The advert manager has made its first requests (the start waits for this).
    bool IsAdvertManagerReady() const { return requested_; }

    void ShowBanner();
    void HideBanner();
    int GetBannerHeightInPixels() const;
    bool bannerShown() const;

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName,
                  const std::string& paramValue);
    void LogEvent(const std::string& eventName, const AnalyticsLog::Parameters& parameters);
    void LogAdsEvent(const std::string& eventType, const std::string& placement,
                     const std::string& errorMsg = "");
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetPropertyRetendDay(const std::string& value) { SetUserProperty("retent_type", value); }

    bool CheckForUpdate() const;
    bool HasInternet() const;
    void RateGame(const std::function<void()>& onRateRewarded);

    // The advert card on screen, or null.
    AdvertCard* showingAdvert() const { return card_.get(); }

    void Update() override;

  protected:
    void LoadOnceTime() override;

  private:
    void Interstitial(const std::string& placement, std::function<void()> onClosed,
                      std::function<void()> onDone);
    void FirstFrame();
    void CloudReady();
    void IdleInterstitial();

    Ref<AdvertCard> card_;
    Ref<GameObject> banner_;
    bool requested_ = false;
    bool firstFrameDone_ = false;
};

}  // namespace crashlab
