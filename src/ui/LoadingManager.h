#pragma once
// The start-up scene's loader: a progress bar that runs ahead to a random point, follows the real
// load of the next scene, waits for the platform services (each wait with a time limit, after
// which the start goes on with a warning), may show an advert, and then lets that scene take over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace crashlab {

class UILabel;
class UISprite;

struct ServiceWait {
    std::string name;
    std::function<bool()> ready;
    float limitSeconds = 10;  // real seconds
};

// What the start-up asks of the advert facade; empty hooks mean no advert service.
struct StartupAdverts {
    std::function<bool()> interstitialReady;
    std::function<void(const std::string& placement)> showInterstitial;
    std::function<bool()> appOpenReady;
    std::function<void(const std::string& placement)> showAppOpen;
    std::function<void()> onLoadGameSuccess;
    std::function<void()> showBanner;
};

class LoadingManager : public Behaviour {
  public:
    static constexpr float kFullWidth = 866;
    static LoadingManager* instance();

    Ref<UISprite> loadingImg;
    Ref<GameObject> mask;
    Ref<UILabel> txtLoading, textProcess;

    int nextScene = 1;
    std::vector<ServiceWait> waits;
    StartupAdverts adverts;
    std::function<float()> drawP0;             // uniform in [0.08, 0.58) unless set
    std::function<void(int step)> onStepDone;  // tests watch the steps
    std::function<bool()> isOnline;            // for the "isOnline: " line

    void LoadScene();
    float barWidth() const;
    bool finished() const { return finished_; }
    int realProgressFrames() const { return realProgressFrames_; }

    void Awake() override;
    void Start() override;

  private:
    Routine Loading();
    Routine TextAnimation();
    void SetBar(float width);
    bool AdvertsAtStart() const;

    bool finished_ = false;
    int realProgressFrames_ = 0;
};

}  // namespace crashlab
