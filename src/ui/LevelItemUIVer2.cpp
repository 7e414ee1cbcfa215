/*
 * Fills one card of the level selection and keeps its lock, price and mark up to date. SetUp links
 * the level and sets everything but the picture, which waits for ShowPicture because it may have
 * to be rendered. The other methods work from that link, and a card without a level ignores
 * touches.
 */
#include "ui/LevelItemUIVer2.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "progression/CatalogueLevel.h"
#include "progression/PlayerPersistentData.h"
#include "ui/App.h"
#include "ui/LevelPictures.h"

namespace crashlab {

int32_t LevelItemUIVer2::levelId() const {
    return linkLevel ? linkLevel->levelID : -1;
}

void LevelItemUIVer2::SetUp(CatalogueLevel* level) {
    linkLevel = level;
    if (!level) return;
    if (lblLevelName) lblLevelName->SetText(level->levelName);
    if (lblPrice) lblPrice->SetText(level->price == 0 ? "FREE" : std::to_string(level->price));
    UpdateLock();
}

void LevelItemUIVer2::ShowPicture() {
    if (pictureShown_ || !linkLevel) return;
    // Set before the attempt, so a failed one counts as tried too; hasPicture tells the two
    // outcomes apart.
    pictureTried_ = true;
    std::string error;
    std::optional<Sprite> picture = LevelPictures::Get(*linkLevel, &error);
    if (!picture) {
        // Having no renderer is a normal way to run, so only other reasons are logged.
        if (!error.empty() && error != "no renderer")
            Log::Warning("level card: no picture of \"" + linkLevel->levelName + "\": " + error);
        return;
    }
    pictureShown_ = true;
    if (sprLevelHUD) {
        // The card's own size is put back once the texture is in, so the picture fills the same
        // box whatever its pixel size.
        const float w = sprLevelHUD->width, h = sprLevelHUD->height;
        sprLevelHUD->texture = std::move(*picture);
        sprLevelHUD->SetSize(w, h);
        sprLevelHUD->SetEnabled(true);
    }
    if (pictureStandIn) pictureStandIn->SetEnabled(false);
}

void LevelItemUIVer2::UpdateLock() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const int32_t id = levelId();
    // Without player data the level counts as not owned and the lock shows. Level 7 is looked up
    // as "LEVEL7".
    const bool owned = data && data->hasShopItem("LEVEL" + std::to_string(id), id);
    if (groupLock) groupLock->SetActive(!owned);
    if (GameObject* price = groupPrice ? groupPrice.get()
                            : lblPrice ? lblPrice->gameObject()
                                       : nullptr)
        price->SetActive(!owned);
}

void LevelItemUIVer2::SetSelected(bool selected) {
    if (groupSelected) groupSelected->SetActive(selected);
}

void LevelItemUIVer2::Click() {
    if (!linkLevel || !App::CanClick(this, kGuardSeconds)) return;
    Log::Info("Click: " + linkLevel->levelName);
    onClick(linkLevel->levelID);
}

}  // namespace crashlab
