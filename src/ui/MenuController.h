#pragma once
// The menu scene's controller: starts runs on built-in levels, hands out the free starter items,
// plays the chosen background music, keeps the achievement badge and opens the settings panel.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class GameFlowData;
class GameObject;
class MusicPlayer;
class PlayerPersistentData;
class UILabel;

class MenuController : public MonoSingleton<MenuController> {
  public:
    // Owned from the first start: three levels and the first vehicle.
    static constexpr const char* kStarterItems[] = {"LEVEL0", "LEVEL1", "LEVEL2", "VEHICLE0"};
    static constexpr float kStepSeconds = 0.02f;

    Ref<GameFlowData> flow;
    Ref<PlayerPersistentData> data;
    Ref<GameObject> menuPanel;
    Ref<MusicPlayer> bgMusic;
    Ref<GameObject> iconNoti;  // the achievement badge and its count
    Ref<UILabel> labelNotiCount;
    Ref<GameObject> panelSetting;
    bool isShowSetting = false;

    // Starts a run on built-in level `lv` (its id in the level list).
    void LoadLevel(int32_t lv, bool isFreeTrial);
    // Unlocks the starter items the player does not own yet.
    void GiveStarterItems();
    // The badge shows the number of achievements ready to collect, hidden at 0.
    void UpdateNoti();
    // The chosen background music, playing while sound is on.
    void UpdateMusic();
    void ClickSetting();

    void Start() override;
    void OnDestroy() override;

  private:
    EventToken musicToken_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
