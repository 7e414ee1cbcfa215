#include "services/BridgeController.h"

#include <utility>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "services/AdvertCard.h"

namespace crashlab {

double BridgeController::Now() {
    return Time::realtimeSinceStartup();
}

void BridgeController::LoadOnceTime() {
    lastTimeShowAd = Now();
    lastTimeShowAdIngame = Now();
}

void BridgeController::ShowRewarded(const std::string& placement, std::function<void()> onRewarded,
                                    std::function<void()> /*onFailed: never called*/) {
    if (testGame) {
        if (onRewarded) onRewarded();
        return;
    }
    LogEvent("reward_attempt");
    if (card_) return;  // none ready while one is up: start nothing, call nothing
    LogAdsEvent("ads_reward_show", placement);
    Ref<BridgeController> self = this;
    card_ =
        AdvertCard::Open(AdvertKind::Rewarded, placement, advertSeconds,
                         [self, placement, onRewarded = std::move(onRewarded)](bool watched) {
                             if (!self) return;
                             self->LogAdsEvent(watched ? "ads_reward_complete" : "ads_reward_fail",
                                               placement, watched ? "" : "closed");
                             if (watched && onRewarded) onRewarded();
                         });
}

bool BridgeController::IsCheckShowInter() {
    SettingsStore& settings = SettingsStore::Shared();
    if (!startShow && settings.GetInt(kOpenAdsOnAwakeKey, 1) != 0) {
        startShow = true;
        return true;
    }
    if (Now() - lastTimeShowAd >= settings.GetFloat(kTimeIntersitialKey, 20)) {
        startShow = true;
        return true;
    }
    return PlayCount >= settings.GetInt(kTotalLevelPlayToShowInterKey, 2);
}

void BridgeController::ShowInterstitial(const std::string& placement,
                                        std::function<void()> onClosed,
                                        std::function<void()> onDone, bool alwayShowInters) {
    if (testGame) {
        if (onClosed) onClosed();
        if (onDone) onDone();
        return;
    }
    const bool allowed = IsCheckShowInter() || alwayShowInters;
    if (!allowed || card_) {
        if (onClosed) onClosed();
        return;
    }
    startShow = true;
    LogEvent("inter_attempt");
    LogAdsEvent("ad_inter_show", placement);
    Ref<BridgeController> self = this;
    card_ = AdvertCard::Open(
        AdvertKind::Interstitial, placement, advertSeconds,
        [self, onClosed = std::move(onClosed), onDone = std::move(onDone)](bool) mutable {
            if (!self) return;
            self->lastTimeShowAd = Now();
            self->lastTimeShowAdIngame = Now();
            self->PlayCount = 0;
            // The callbacks follow at the ends of the next two frames, as the platform's do.
            auto later = [](std::function<void()> closed, std::function<void()> done) -> Routine {
                co_await NextFrame();
                co_await WaitForEndOfFrame();
                if (closed) closed();
                co_await NextFrame();
                co_await WaitForEndOfFrame();
                if (done) done();
            };
            self->StartCoroutine(later(std::move(onClosed), std::move(onDone)));
        });
}

void BridgeController::LogEvent(const std::string& eventName) {
    AnalyticsLog::Write(eventName);
}

void BridgeController::LogEvent(const std::string& eventName, const std::string& paramName,
                                const std::string& paramValue) {
    AnalyticsLog::Write(eventName, {{paramName, paramValue}});
}

void BridgeController::LogEvent(const std::string& eventName,
                                const AnalyticsLog::Parameters& parameters) {
    AnalyticsLog::Write(eventName, parameters);
}

void BridgeController::LogAdsEvent(const std::string& eventType, const std::string& placement,
                                   const std::string& errorMsg) {
    AnalyticsLog::Write(eventType, {{"placement", placement}, {"errormsg", errorMsg}});
}

}  // namespace crashlab
