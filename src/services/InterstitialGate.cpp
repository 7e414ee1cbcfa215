/*
 * Decides from a supplied clock, the play count and the remote settings whether an interstitial
 * may be shown. Start sets the clock marks, the two checks compare against them, and
 * OnInterstitialClosed begins a new round.
 */
#include "services/InterstitialGate.h"

#include <utility>

#include "services/RemoteSettings.h"

namespace crashlab {

InterstitialGate::InterstitialGate(std::function<double()> now) : now_(std::move(now)) {}

void InterstitialGate::Start() {
    lastTimeShowAd = lastTimeShowAdIngame = now_();
}

// A yes from the elapsed time or the play count leaves both as they are, so the answer stays yes
// until OnInterstitialClosed resets them.
bool InterstitialGate::IsCheckShowInter() {
    if (!startShow && RemoteSettings::FirstTime()) {
        startShow = true;
        return true;
    }
    if (now_() - lastTimeShowAd >= RemoteSettings::TimeIntersitial()) {
        startShow = true;
        return true;
    }
    return PlayCount >= RemoteSettings::CountPlayToShowInter();
}

void InterstitialGate::OnInterstitialClosed() {
    startShow = true;
    lastTimeShowAd = lastTimeShowAdIngame = now_();
    PlayCount = 0;
}

bool InterstitialGate::IdleFrame(bool pressedOrReleased, bool isLoadGameSuccess) {
    const double now = now_();
    if (pressedOrReleased || !isLoadGameSuccess) {
        lastTimeShowAdIngame = now;
        return false;
    }
    if (now - lastTimeShowAdIngame < RemoteSettings::TimeShowInterIngame()) return false;
    // With a 40 second limit and idling since 100, this answers true at 140 and not again before
    // 180.
    lastTimeShowAdIngame = now;
    return true;
}

}  // namespace crashlab
