/*
 * Turns taps on the main menu into page changes or changed settings. Each click handler first asks
 * Accept; then it either calls Go, which hands the page change to the controller, or flips a
 * stored setting and redraws its mark from the stored value. Start fills in the data objects that
 * were not wired and draws all the marks once. The settings group has its own open flag,
 * settingOpen_, which its closing tween consults when it ends.
 */
#include "ui/UIMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "services/ScreenStyle.h"
#include "ui/App.h"
#include "ui/ControllerUIMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/MenuController.h"
#include "ui/MusicPlayer.h"

namespace crashlab {

bool UIMenu::Accept(float delay) {
    return App::CanClick(this, delay);
}

void UIMenu::Go(MenuUIState state) {
    ControllerUIMenu* c = controller ? controller.get() : ControllerUIMenu::Instance();
    // A page another screen has not built yet leaves the menu as it is, never an empty screen.
    if (c && c->PageOf(state)) c->SwitchState(state);
}

void UIMenu::ClickPlay() {
    if (Accept()) Go(MenuUIState::SelectLevel);
}
void UIMenu::ClickShop() {
    if (Accept()) Go(MenuUIState::Shop);
}
void UIMenu::ClickOnline() {
    if (Accept()) Go(MenuUIState::Online);
}
void UIMenu::ClickEditor() {
    if (Accept()) Go(MenuUIState::Editor);
}
void UIMenu::ClickAchievement() {
    if (Accept()) Go(MenuUIState::Achievement);
}
void UIMenu::ClickSpin() {
    if (Accept()) Go(MenuUIState::Spin);
}
void UIMenu::ClickStat() {
    if (Accept()) Go(MenuUIState::Stat);
}
void UIMenu::ClickCustomColor() {
    if (Accept()) Go(MenuUIState::CustomColor);
}
void UIMenu::ClickOnlineBonus() {
    if (!Accept()) return;
    // Until the callback has been set, the tap does nothing.
    if (canCollectOnlineBonus && canCollectOnlineBonus()) Go(MenuUIState::OnlineBonus);
}

void UIMenu::ClickSetting() {
    if (Accept(kSettingGuardSeconds)) SettingTrigger("Switch");
}

void UIMenu::ClickSound() {
    if (!Accept() || !data) return;
    data->Sound(!data->Sound());
    UpdateSound();
}

void UIMenu::ClickSlow() {
    if (!Accept() || !data) return;
    data->Slow(!data->Slow());
    UpdateSlow();
}

void UIMenu::ClickLanguage(size_t index) {
    // The index comes from the button and is checked before it reads the language table.
    if (!Accept() || index >= GameFlowData::kLanguages.size()) return;
    LocalizedLabel::SelectLanguage(GameFlowData::kLanguages[index]);
    UpdateLanguage();
}

void UIMenu::UpdateSound() {
    // Without player data, sound counts as off and the mark is shown.
    const bool on = data && data->Sound();
    if (soundOff) soundOff->SetActive(!on);
    // The menu controller, when wired, is responsible for the music; the player is told directly
    // only in its absence.
    if (MenuController* m = menuController.get())
        m->UpdateMusic();
    else if (bgMusic)
        bgMusic->Apply();
}

void UIMenu::UpdateSlow() {
    if (slowOff) slowOff->SetActive(!(data && data->Slow()));
}

void UIMenu::UpdateLanguage() {
    const std::string chosen = LocalizedLabel::StoredLanguage();
    // One index serves both arrays, because languageButtons is declared with the size of
    // kLanguages.
    for (size_t i = 0; i < languageButtons.size(); ++i)
        if (UISprite* button = languageButtons[i].get())
            button->color = GameFlowData::kLanguages[i] == chosen ? style::kOrange : style::kGrey;
}

void UIMenu::SettingTrigger(std::string_view trigger) {
    GameObject* group = settingGroup.get();
    if (!group) return;
    if (trigger == "Idle" || (trigger == "Switch" && settingOpen_)) {
        const bool atOnce = trigger == "Idle";
        settingOpen_ = false;
        // "Idle" and a group that is not visible anyway skip the fade and switch off directly.
        if (atOnce || !group->activeInHierarchy()) {
            group->SetActive(false);
            return;
        }
        Ref<UIMenu> self = this;
        // Closing takes 0.25 * 0.8 = 0.2 s, a little shorter than opening. The group stays active
        // until the fade ends, or there would be nothing to see.
        TweenAlpha::Begin(group, kSettingTweenSeconds * 0.8f, 0)->OnFinishedOnce([self] {
            // A second tap may have opened the group again during the fade; settingOpen_ is then
            // true and the group must stay active.
            if (self && !self->settingOpen_ && self->settingGroup)
                self->settingGroup->SetActive(false);
        });
        return;
    }
    // Reached by a "Switch" on a closed group; any other trigger is ignored.
    if (trigger != "Switch") return;
    settingOpen_ = true;
    group->SetActive(true);
    // Transparent and at 85% size is the starting point for both tweens below. Without this reset,
    // the first opening would have no fade or growth to show.
    if (auto* widget = group->GetComponent<UIWidget>()) widget->alpha = 0;
    group->transform().SetLocalScale({0.85f, 0.85f, 1});
    TweenAlpha::Begin(group, kSettingTweenSeconds, 1);
    // BackOut carries the scale slightly past 1 before it settles.
    TweenScale::Begin(group, kSettingTweenSeconds, {1, 1, 1})->ease = TweenEase::BackOut;
}

void UIMenu::SShow() {
    // Read before the base class shows the page, so that calling SShow on a page already visible
    // does not close settings the player has open.
    const bool wasShown = IsShow();
    GameUI::SShow();
    if (!wasShown && IsShow()) SettingTrigger("Idle");
}

void UIMenu::Start() {
    // Objects wired beforehand are kept; the global ones only fill gaps. This has to come before
    // the updates, which read data.
    if (!flow) flow = GameFlowData::Instance();
    if (!data) data = PlayerPersistentData::gInstance();
    UpdateSound();
    UpdateSlow();
    UpdateLanguage();
}

}  // namespace crashlab
