/*
 * Runs the start-up as one coroutine of numbered steps, with the "LOADING..." text animated by a
 * second one beside it. LoadScene starts both. The next scene loads early but may not activate
 * until the last step, so the bar, the service waits and the advert are done with while the
 * loading screen still stands. The scene number, waits and hooks are read as the steps reach them
 * and belong in place before LoadScene. The steps share the bar's width, which step 4 reads back
 * as its own progress.
 */
#include "ui/LoadingManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "services/RemoteSettings.h"

namespace crashlab {
namespace {

Ref<LoadingManager> registered;

// With 0.01 s between tests this gives an advert about 6 s to become ready, more when frames are
// longer than that.
constexpr int kAdvertTests = 600;

std::string Percent(float p) {
    return std::to_string(static_cast<int>(std::nearbyint(p * 100))) + "%";
}

}  // namespace

LoadingManager* LoadingManager::instance() {
    return registered.get();
}

void LoadingManager::Awake() {
    // The first manager to wake stays registered; a later one destroys its own object and leaves
    // the rest of its set-up undone.
    if (registered && registered.get() != this) {
        Destroy(gameObject());
        return;
    }
    registered = this;
    // The small step down keeps the upper end out of the range. A drawP0 set beforehand is kept.
    if (!drawP0) drawP0 = [] { return Random::Range(0.08f, 0.58f - 1e-6f); };
}

void LoadingManager::Start() {
    if (textProcess) textProcess->SetText("0%");
    SetBar(0);
}

float LoadingManager::barWidth() const {
    return loadingImg ? loadingImg->width : 0;
}

void LoadingManager::SetBar(float width) {
    if (loadingImg) loadingImg->width = width;
}

void LoadingManager::LoadScene() {
    StartCoroutine(TextAnimation());
    StartCoroutine(Loading());
}

Routine LoadingManager::TextAnimation() {
    static const char* const kFrames[] = {"LOADING   ", "LOADING.  ", "LOADING.. ", "LOADING..."};
    // Runs without an end of its own. The four texts have equal length, padded with spaces.
    for (int i = 0;; i = (i + 1) % 4) {
        if (txtLoading) txtLoading->SetText(kFrames[i]);
        co_await WaitForSeconds(0.6);
    }
}

bool LoadingManager::AdvertsAtStart() const {
    // Without a hook to show an advert, neither the settings nor the remote values are asked.
    if (!adverts.showInterstitial && !adverts.showAppOpen) return false;
    return SettingsStore::Shared().GetInt("Amount_Open", 0) >= RemoteSettings::CountShowAOA() &&
           RemoteSettings::AllowShowAOA();
}

Routine LoadingManager::Loading() {
    auto step = [this](int n) {
        if (onStepDone) onStepDone(n);
    };
    // 1.
    if (mask) mask->SetActive(true);
    if (textProcess) textProcess->SetText("0%");
    SetBar(0);
    co_await NextFrame();
    step(1);
    // 2.
    auto load = SceneManager::LoadSceneAsync(nextScene);
    // Held back until step 10. Meanwhile the load counts as ready at 0.9, where the loop of step 4
    // stops.
    if (load) load->allowSceneActivation = false;
    // Awake supplies drawP0 when nobody else has, so it must have run by now.
    const float p0 = drawP0();
    step(2);
    // 3. The bar runs ahead to p0 in about a second.
    for (int a = 0; a <= 100; ++a) {
        // With a p0 of 0.4, a = 50 gives p = 0.2: the text "20%" and a width of 173.
        const float p = std::min(a * 0.01f, 1.0f) * p0;
        if (textProcess) textProcess->SetText(Percent(p));
        SetBar(std::nearbyint(p * kFullWidth));
        co_await WaitForSeconds(0.01);
    }
    step(3);
    // 4. Then creeps on with the real load, never backwards.
    while (load && !load->failed && load->progress < 0.9f) {
        ++realProgressFrames_;
        // The larger of the load's progress and the bar's own place wins. As the width is divided
        // by 866 but multiplied by 880, the bar gains about 1.6 % a frame even while the load
        // stands still: 433 becomes 440, then 447.
        const float p = std::max(load->progress, barWidth() / kFullWidth);
        SetBar(std::nearbyint(p * 880));
        if (textProcess) textProcess->SetText(Percent(p));
        co_await NextFrame();
    }
    step(4);
    // 5.
    if (textProcess) textProcess->SetText("100%");
    // 0.99 of kFullWidth, rounded, which is where step 9 takes the bar up.
    SetBar(857);
    // 6. Each service gets its time; one that never comes up is logged and left behind.
    for (const ServiceWait& wait : waits) {
        // The limit counts from this service's turn, so limits add up: two absent services of 10 s
        // each hold the start for 20 s. One that came up in the meantime passes without a wait.
        const double until = Time::realtimeSinceStartup() + wait.limitSeconds;
        while (!wait.ready() && Time::realtimeSinceStartup() < until) co_await NextFrame();
        if (!wait.ready())
            Log::Warning("start-up: " + wait.name + " did not come up within " +
                         std::to_string(static_cast<int>(wait.limitSeconds)) +
                         " s; starting without it");
    }
    step(6);
    // 7.
    Log::Info(std::string("isOnline: ") + (isOnline && isOnline() ? "True" : "False"));
    // 8.
    if (AdvertsAtStart()) {
        // The interstitial is chosen only when its hook is set; otherwise the app-open advert is
        // used, even if the remote setting prefers the other.
        const bool inter = RemoteSettings::FirstAOAIsInter() && adverts.showInterstitial;
        const auto& ready = inter ? adverts.interstitialReady : adverts.appOpenReady;
        for (int test = 1; test <= kAdvertTests; ++test) {
            // An empty readiness hook counts as never ready, so the tests run to their end and the
            // start goes on without an advert.
            if (ready && ready()) {
                if (inter)
                    adverts.showInterstitial("inter_splash");
                else if (adverts.showAppOpen)
                    adverts.showAppOpen("opengame_aoa");
                break;
            }
            if (test == kAdvertTests) {
                Log::Info("TIME OUT!");
                break;
            }
            co_await WaitForSeconds(0.01);
        }
        step(8);
    }
    // 9.
    if (textProcess) textProcess->SetText("100%");
    for (int i = 0; i <= 9; ++i) {
        SetBar(std::nearbyint((0.99f + 0.00999999f * std::min(i * 0.01f, 1.0f)) * kFullWidth));
        co_await WaitForSeconds(0.01);
    }
    step(9);
    // 10.
    Log::Info("Active!");
    if (mask) mask->SetActive(false);
    // Nothing waits after this line, so the finished mark, the advert hooks and step 10 still
    // follow in the same go.
    if (load) load->allowSceneActivation = true;
    finished_ = true;
    if (adverts.onLoadGameSuccess) adverts.onLoadGameSuccess();
    if (adverts.showBanner) adverts.showBanner();
    step(10);
}

}  // namespace crashlab
