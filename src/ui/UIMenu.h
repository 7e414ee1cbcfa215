#pragma once
// The main menu page: play (the level selection), the shop, statistics and achievements, room for
// the side entries other screens add, and the settings group with the sound and slow-motion
// switches and the choice of language. All its buttons share one click guard, the page: a touch
// less than 0.3 s after the last accepted one is ignored (the settings button: 0.5 s). The
// settings group opens and closes with a short tween in real time ("Switch"); showing the page
// closes it ("Idle").
#include <array>
#include <functional>
#include <string_view>

#include "platform/core/Object.h"
#include "progression/GameFlowData.h"
#include "ui/GameUI.h"
#include "ui/MenuUIState.h"

namespace crashlab {

class ControllerUIMenu;
class GameObject;
class MenuController;
class MusicPlayer;
class PlayerPersistentData;
class Transform;
class UISprite;

class UIMenu : public GameUI {
  public:
    static constexpr float kGuardSeconds = 0.3f;
    static constexpr float kSettingGuardSeconds = 0.5f;
    static constexpr float kSettingTweenSeconds = 0.25f;

    Ref<GameObject> settingGroup;
    Ref<GameObject> soundOff;  // shown while sound is off
    Ref<GameObject> slowOff;   // shown while slow motion is off
    Ref<MusicPlayer> bgMusic;
    Ref<GameFlowData> flow;
    Ref<PlayerPersistentData> data;
    Ref<MenuController> menuController;
    Ref<ControllerUIMenu> controller;
    // One button per text pack, in GameFlowData::kLanguages order; the chosen one is marked.
    std::array<Ref<UISprite>, GameFlowData::kLanguages.size()> languageButtons;
    // Columns for the entries other screens put on the main menu (rewards on the left,
    // customisation on the right); each stacks its buttons from the top.
    Ref<Transform> sideButtonsLeft, sideButtonsRight;
    // Whether the online bonus can be collected now; set by the online bonus page.
    std::function<bool()> canCollectOnlineBonus;

    bool settingOpen() const { return settingOpen_; }

    void ClickPlay();
    void ClickShop();
    void ClickOnline();
    void ClickEditor();
    void ClickAchievement();
    void ClickSpin();
    void ClickStat();
    void ClickCustomColor();
    void ClickOnlineBonus();
    void ClickSetting();
    void ClickSound();
    void ClickSlow();
    void ClickLanguage(size_t index);

    void UpdateSound();
    void UpdateSlow();
    void UpdateLanguage();
    // "Switch" opens or closes the settings group, "Idle" closes it at once.
    void SettingTrigger(std::string_view trigger);

    void SShow() override;
    void Start() override;

  private:
    bool Accept(float delay = kGuardSeconds);
    void Go(MenuUIState state);
    bool settingOpen_ = false;
};

}  // namespace crashlab
