/*
 * Lets number keys swap the doll during play. ReadDollKeys finds the pressed key, asks
 * CanPickDoll, then either creates the doll or returns the text from DollKeyNotice. Keys count
 * from 1 and doll ids from 0, so key 3 means doll 2.
 */
#include "gameplay/DollKeys.h"

#include "gameplay/GameController.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

constexpr int kDollKeys = 9;

}  // namespace

bool CanPickDoll(int id) {
    const GameFlowData* flow = GameFlowData::Instance();
    const InstantiateObject* doll = flow ? flow->GetDollPrefab(id) : nullptr;
    if (!doll) return false;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // A price of zero or less needs no purchase. Otherwise the shop item, such as "DOLL4" for id
    // 4, must be owned, and without player data the doll counts as not owned.
    return doll->price <= 0 || (data && data->hasShopItem("DOLL" + std::to_string(id), id));
}

// Expects a key that CanPickDoll has refused: a doll that exists is reported as not owned without
// checking again.
std::string DollKeyNotice(int key) {
    const GameFlowData* flow = GameFlowData::Instance();
    const InstantiateObject* doll = flow ? flow->GetDollPrefab(key - 1) : nullptr;
    if (!doll) return Format(GameFlowData::SelectedText("nodollonkey"), key);
    return Format(GameFlowData::SelectedText("dollnotowned"), doll->itemName);
}

// No value means no key went down, an empty string means a doll was created, and other text is the
// notice to show. If several keys go down together, the lowest is handled.
std::optional<std::string> ReadDollKeys(GameController& gc) {
    for (int i = 0; i < kDollKeys; ++i) {
        if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i)))
            continue;
        if (!CanPickDoll(i)) return DollKeyNotice(i + 1);
        gc.createDoll(i);
        return std::string();
    }
    return std::nullopt;
}

}  // namespace crashlab
