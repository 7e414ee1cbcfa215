/*
 * Runs the menu scene's start-up and turns a level id into a run. Start resolves the two shared
 * data objects first, then refreshes the language, badge, starter items and music; a subscription
 * repeats the music step when the choice changes. LoadLevel records the level in GameFlowData and
 * opens the gameplay scene.
 */
#include "ui/MenuController.h"

#include <string>

#include "gameplay/GameplayScene.h"
#include "levels/CustomizeManager.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UILabel.h"
#include "progression/BackgroundMusic.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "ui/LoadUIAsync.h"
#include "ui/LocalizedLabel.h"
#include "ui/MusicPlayer.h"

namespace crashlab {

void MenuController::Start() {
    if (!flow) flow = GameFlowData::Instance();
    if (!data) data = PlayerPersistentData::gInstance();
    LocalizedLabel::ApplyStoredLanguage();
    if (menuPanel) menuPanel->SetActive(true);
    UpdateNoti();
    GiveStarterItems();
    // The flag keeps a second Start from subscribing twice. The handler captures this, so
    // OnDestroy has to unsubscribe it.
    if (!subscribed_) {
        musicToken_ =
            CustomizeManager::onBgMusicChange.Subscribe([this](int32_t) { UpdateMusic(); });
        subscribed_ = true;
    }
    UpdateMusic();
}

void MenuController::OnDestroy() {
    if (subscribed_) CustomizeManager::onBgMusicChange.Unsubscribe(musicToken_);
    subscribed_ = false;
}

void MenuController::GiveStarterItems() {
    PlayerPersistentData* d = data.get();
    if (!d) return;
    for (const char* item : kStarterItems) {
        const std::string itemString = item;
        // The id is what follows the kind's name; it is never -1 here, so ownership is read.
        if (!d->hasShopItem(itemString, 0)) d->unlockItem(itemString);
    }
}

void MenuController::UpdateNoti() {
    // Without GameFlowData the count is 0, which hides the badge.
    const int32_t count = flow ? flow->CountComplete() : 0;
    if (labelNotiCount) labelNotiCount->SetText(std::to_string(count));
    if (iconNoti) iconNoti->SetActive(count != 0);
}

void MenuController::UpdateMusic() {
    if (!bgMusic) return;
    const MusicTrack* track = BackgroundMusicSamples::Chosen();
    bgMusic->Play(track ? track->clip : std::string());
}

void MenuController::ClickSetting() {
    isShowSetting = !isShowSetting;
    if (panelSetting) panelSetting->SetActive(isShowSetting);
}

void MenuController::LoadLevel(int32_t lv, bool isFreeTrial) {
    // The backdrop may be holding time almost still, so the normal scale and step come back first,
    // even when no level is found.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(kStepSeconds);
    GameFlowData* f = flow ? flow.get() : GameFlowData::Instance();
    if (!f) return;
    CatalogueLevel* chosen = nullptr;
    for (const Ref<CatalogueLevel>& level : f->levelList)
        if (level && level->levelID == lv) {
            chosen = level.get();
            break;
        }
    if (!chosen) {
        Log::Warning("menu: no level with id " + std::to_string(lv));
        return;
    }
    // The choice must be complete before Open, which is given nothing but the scene's name.
    f->levelPrefab = chosen;
    f->isFreeTrialLevel = isFreeTrial;
    f->currentPlayMode = PlayMode::Normal;
    LoadUIAsync::Open(std::string(kGameplaySceneName));
}

}  // namespace crashlab
