#pragma once
// The seasonal event panel: today's missions, the experience bar of four segments with its five
// milestone prizes, the experience earned, and the time left in the event's day (universal time).
// The bar and the number glide towards their targets every frame; the countdown is written once a
// second of real time.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/SeasonMilestones.h"
#include "ui/GameUIOld.h"

namespace crashlab {

class GameObject;
class HalloweenMissionPrizeUI;
class HalloweenMissionUI;
class UILabel;
class UISprite;

class PanelHalloweenUI : public GameUIOld {
  public:
    static constexpr int kPrizes = 5;

    std::vector<Ref<GameObject>> seeds;  // the bar's milestone markers
    Ref<UISprite> sprProgress;           // the bar's filled part
    std::vector<Ref<HalloweenMissionUI>> _missionUis;
    std::array<Ref<HalloweenMissionPrizeUI>, kPrizes> _halloweenMissionPrize;
    SeasonMilestoneList _mileStones = {0, 400, 1000, 1800, 2800};
    std::vector<Ref<UILabel>> lblMilestones;
    float targetFill = 0;
    float targetEXP = 0;
    Ref<UILabel> lblExp, lblCountdown, lblDay;
    float lastCheckTime = -1;
    int32_t maxWidthProgressBar = 992;
    Ref<GameObject> panelMenu;
    // Seconds since 1970 in universal time; tests set their own.
    std::function<int64_t()> utcNow;

    static PanelHalloweenUI* Instance();

    void Show() override;
    void ClickClose();
    void UpdateMission();
    void OnExpChange(float exp);
    // Shows the panel over the menu.
    void Open();

    // What the label and the bar show now.
    float shownExp() const { return shownExp_; }
    float shownWidth() const { return shownWidth_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Follow();
    void SetBarWidth(float width);
    void WriteCountdown();

    EventToken expToken_{};
    bool following_ = false;
    float shownExp_ = 0;
    float shownWidth_ = 0;
    float glideWidth_ = 0;
};

}  // namespace crashlab
