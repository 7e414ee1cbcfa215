#pragma once
// When an interstitial advert may be shown: right after launch (once), after enough seconds since
// the last one, or after enough plays; and the idle interstitial after a stretch without touches.
// The advert facade asks this gate and tells it when an interstitial closes. Times are seconds of
// the game clock, from `now`.
#include <functional>

namespace crashlab {

class InterstitialGate {
  public:
    explicit InterstitialGate(std::function<double()> now);

    bool startShow = false;
    double lastTimeShowAd = 0;
    double lastTimeShowAdIngame = 0;
    // Plays since the last interstitial; only an interstitial's close changes it (to 0).
    int PlayCount = 0;

    // Both times start now (the facade's first run).
    void Start();
    bool IsCheckShowInter();
    // An interstitial (gated, at start or idle) has closed.
    void OnInterstitialClosed();

    // The idle interstitial, once a frame while "CanShowInterIngame" holds: a press or release
    // restarts the idle time, which runs only once the first scene is up. True when the idle time
    // has run out and an interstitial should be shown now (the idle time then restarts).
    bool IdleFrame(bool pressedOrReleased, bool isLoadGameSuccess);

  private:
    std::function<double()> now_;
};

}  // namespace crashlab
