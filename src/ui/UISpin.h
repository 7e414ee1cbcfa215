#pragma once
// The reward wheel: spun with a stored free spin or for a rewarded advert. A spin draws its slice
// first (RewardWheel), then turns the wheel six or seven whole turns and slows it down onto that
// slice, one step per physics step in real time, so slow motion never drags it. The slice's
// prize is paid when the wheel stops and shown in a pop-up.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "progression/RewardWheel.h"
#include "ui/GameUI.h"

namespace crashlab {

class GameObject;
class UIButton;
class UILabel;
class UISprite;
class PopupUI;

class UISpin : public GameUI {
  public:
    Ref<GameObject> Wheel;          // turned during a spin
    Ref<GameObject> PrizePosition;  // the marker of the slice being won
    Ref<GameObject> PanelSpin, panelMenu;
    float spinSpeed = 0;  // degrees per second
    float baseSpeed = 500;
    int32_t phase = 0;
    bool spinning = false;
    Vector3 toPointerDirection{0, 1, 0};  // where the pointer sits, seen from the wheel's centre
    int32_t maxSeed = 100;
    std::vector<int32_t> prizeSeed;              // ascending thresholds, one per slice
    std::vector<Ref<GameObject>> prizePosition;  // a marker at each slice's middle
    std::vector<int32_t> prizeAmount;            // coins, 0 nothing, -1..-4 an item kind
    std::vector<Ref<GameObject>> anhSang;        // each slice's highlight lamp
    Ref<UILabel> lblSpinsLeft;
    Ref<GameObject> prizePanel, itemGroup, coinGroup, nothingGroup;
    Ref<PopupUI> prizePopup;  // shows and hides prizePanel; a touch beside it closes it
    Ref<UISprite> itemIcon;
    Ref<UILabel> lblItemName, lblCoin;
    Ref<UIButton> btnSpin, btnSpinAdvert, btnBack;
    // The random numbers of the draw and the turn; the engine's stream when null.
    RandomStream* random = nullptr;

    // The last prize paid, for the pop-up and for tests.
    int32_t lastSlice = -1;
    WheelPayout lastPayout;

    static UISpin* Instance();

    void SShow() override;
    void SpinNormal();
    void WatchVideoFreeSpin();
    void StartSpin();
    void ClickBack();
    void ClosePrize();
    // Shows the wheel over the menu.
    void Open();

    void OnCreate() override;
    void FixedUpdate() override;

  private:
    void ShowPrize(bool show);
    RandomStream& Stream();
    void RefreshSpins();
    void LampsOff();
    void TakePrize(int32_t slice);
    // The angle the wheel still has to turn, counter-clockwise, to bring the slice under the
    // pointer: more than half a turn.
    float AngleToPointer();

    int32_t slice_ = 0;
    float remaining_ = 0;
    float slowScale_ = 1;
};

}  // namespace crashlab
