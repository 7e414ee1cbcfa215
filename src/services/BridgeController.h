#pragma once
// The one object through which the game shows adverts and logs analytics events. It survives
// scene changes; a second one destroys its own object. Behind it stand the local providers: the
// advert card (AdvertCard) and the JSON-lines analytics file (AnalyticsLog).
//
// A rewarded advert calls its reward handler only when the player watched it to the end and
// pressed to finish; a closed one calls nothing. While one advert is up a second request shows
// nothing and calls nothing, so a reward can never be paid twice for one card.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Singletons.h"
#include "services/AnalyticsLog.h"

namespace crashlab {

class AdvertCard;

class BridgeController : public GameSingleton<BridgeController> {
  public:
    static constexpr const char* kOpenAdsOnAwakeKey = "OpenAdsOnAwake";
    static constexpr const char* kTimeIntersitialKey = "TimeIntersitial";
    static constexpr const char* kTotalLevelPlayToShowInterKey = "TotalLevelPlayToShowInter";

    // A test build without adverts: rewards are granted at once, interstitials skipped.
    bool testGame = false;
    // Real seconds an advert card plays before it can be finished.
    float advertSeconds = 3;

    double lastTimeShowAd = 0;
    double lastTimeShowAdIngame = 0;
    bool startShow = false;
    int32_t PlayCount = 0;

    void ShowRewarded(const std::string& placement, std::function<void()> onRewarded,
                      std::function<void()> onFailed = {});
    void ShowInterstitial(const std::string& placement, std::function<void()> onClosed,
                          std::function<void()> onDone = {}, bool alwayShowInters = false);
    bool IsCheckShowInter();

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName,
                  const std::string& paramValue);
    void LogEvent(const std::string& eventName, const AnalyticsLog::Parameters& parameters);
    void LogAdsEvent(const std::string& eventType, const std::string& placement,
                     const std::string& errorMsg = "");

    // The advert card on screen, or null.
    AdvertCard* showingAdvert() const { return card_.get(); }

  protected:
    void LoadOnceTime() override;

  private:
    Ref<AdvertCard> card_;
    static double Now();
};

}  // namespace crashlab
