/*
 * Shows one prize and hands it over on a tap: the collect object needs both the flag given to
 * SetReward and a prize not yet taken, and the taken state is asked of HalloweenMissionController
 * each time.
 */
#include "ui/HalloweenMissionPrizeUI.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "progression/HalloweenMissionController.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ItemPicture.h"
#include "ui/MessageBox.h"

namespace crashlab {

void HalloweenMissionPrizeUI::Awake() {
    if (sprItem) {
        std::string name = PrizeKey;
        // Lowercases the key for the picture name, so DOLL3 becomes doll3; the unsigned char
        // matters because std::tolower is undefined for most negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        ShowItemPicture(sprItem.get(), name, pictureSize, pictureSize);
    }
    Refresh();
    SetReward(false);
}

bool HalloweenMissionPrizeUI::Taken() const {
    return HalloweenMissionController::PrizeTaken(PrizeKey);
}

void HalloweenMissionPrizeUI::SetReward(bool canReward) {
    _canReward = canReward;
    if (collectable) collectable->SetActive(_canReward && !Taken());
}

void HalloweenMissionPrizeUI::Refresh() {
    if (tick) tick->SetActive(Taken());
    if (collectable) collectable->SetActive(_canReward && !Taken());
}

void HalloweenMissionPrizeUI::ClickCollect() {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!_canReward || Taken() || !data) return;
    if (MessageBoxManager* boxes = MessageBoxManager::Instance())
        boxes->ShowMessage(MessageBoxConfig().SetText("Collected!").SetOkButtonNormal(true));
    data->unlockItem(PrizeKey);
    // Marked before Refresh, which reads Taken() to show the tick and hide the collect object.
    HalloweenMissionController::MarkPrizeTaken(PrizeKey);
    Refresh();
}

}  // namespace crashlab
