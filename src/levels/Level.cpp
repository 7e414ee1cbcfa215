#include "levels/Level.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "levels/Ground.h"
#include "levels/ICoinPickup.h"
#include "levels/IStaticObject.h"
#include "levels/LevelBound.h"
#include "levels/PropInterfaces.h"
#include "levels/PropPlacerHost.h"
#include "levels/PropsViewCamera.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

namespace {

std::optional<int32_t> ParseInt(std::string_view piece) {
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) return {};
    return value;
}

float StoredTotal(int32_t levelID) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data ? data->GetTotalLevelScore(levelID) : PlayerPersistentData::kDefaultTotalLevelScore;
}

}  // namespace

// ---- the prop slot ----------------------------------------------------------------------------

void PropPlacer::Choose() {
    IPropPlacerHost* host = PropPlacerHostSlot().get();
    if (!host) return;
    host->ChoosePropFor(this);
    if (PropsViewCamera* camera = host->PropCamera()) {
        camera->isMapView = false;
        camera->propViewPos = transform().position();
    }
}

void PropPlacer::PlaceProp(InstantiateObject* prop) {
    if (currentProp.get() != prop) RemoveProp();
    if (prop) prop->transform().SetPosition(transform().position());
    currentProp = prop;
    if (IPropPlacerHost* host = PropPlacerHostSlot().get())
        if (PropsViewCamera* camera = host->PropCamera()) camera->isMapView = true;
}

void PropPlacer::RemoveProp() {
    if (currentProp) Destroy(currentProp->gameObject());
    currentProp = nullptr;
}

void PropPlacer::ResetProp() {
    if (!currentProp) return;
    const int32_t id = currentProp->id;
    RemoveProp();
    if (IPropPlacerHost* host = PropPlacerHostSlot().get()) host->placeProp(id, this);
}

void PropPlacer::Show() {
    gameObject()->SetActive(true);
}

void PropPlacer::Hide() {
    gameObject()->SetActive(false);
}

// ---- the level --------------------------------------------------------------------------------

void Level::Awake() {
    placers.clear();
    for (PropPlacer* placer : GetComponentsInChildren<PropPlacer>()) placers.emplace_back(placer);
    hidePropPlacers();
    for (Ground* ground : GetComponentsInChildren<Ground>())
        if (auto* sprite = ground->GetComponent<SpriteRenderer>())
            sprite->color = Color{75 / 255.0f, 76 / 255.0f, 78 / 255.0f, 1};
    CollectStaticObjects();
    if (!specialUnlock)
        if (auto* mission = GetComponent<LevelMission>()) specialUnlock = mission;
    parameter = {levelID, levelName, static_cast<float>(price), meanScore};
}

void Level::Start() {
    SetupCollectCoin();
}

void Level::SetupCollectCoin() {
    const std::vector<int32_t> collected = CollectedCoinIndexList();
    coinIngames.clear();
    for (Behaviour* behaviour : GetComponentsInChildren<Behaviour>())
        if (auto* coin = dynamic_cast<ICoinPickup*>(behaviour)) coinIngames.push_back(coin);
    for (size_t i = 0; i < coinIngames.size(); ++i) {
        ICoinPickup* coin = coinIngames[i];
        const auto index = static_cast<int32_t>(i);
        if (std::find(collected.begin(), collected.end(), index) != collected.end()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(coin))
                behaviour->gameObject()->SetActive(false);
            continue;
        }
        coin->coinIndex = index;
        coin->levelOrder = levelOrder;
        coin->onCollectCoin.Subscribe([this](int32_t taken) { OnCollectCoin(taken); });
    }
}

void Level::CollectStaticObjects() {
    StaticObject.clear();
    for (Behaviour* behaviour : GetComponentsInChildren<Behaviour>())
        if (auto* object = dynamic_cast<IStaticObject*>(behaviour)) StaticObject.push_back(object);
}

void Level::ResetLevel() {
    if (specialUnlock) specialUnlock->doneFromStart = specialUnlock->hasItemUnlocked();
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->ResetProp();
    // Projectiles and launchers anywhere in the scene, step by step: a stuck arrow is no longer
    // below the turret that shot it.
    std::vector<IResetWithLevel*> sweep;
    for (Behaviour* behaviour : FindObjectsOfType<Behaviour>())
        if (auto* item = dynamic_cast<IResetWithLevel*>(behaviour)) sweep.push_back(item);
    std::stable_sort(sweep.begin(), sweep.end(), [](IResetWithLevel* a, IResetWithLevel* b) {
        return a->ResetStep() < b->ResetStep();
    });
    for (IResetWithLevel* item : sweep) item->ResetWithLevel();
    ResetStaticObject();
}

void Level::ResetStaticObject() {
    for (IStaticObject* object : StaticObject) {
        object->StopSimulate();
        object->ResetObject();
    }
}

void Level::GetStaticObject() {
    CollectStaticObjects();
    for (IStaticObject* object : StaticObject) object->SavePosition();
}

void Level::StartSimulateStaticObject() {
    for (IStaticObject* object : StaticObject) object->StartSimulate();
}

// ---- score and bonus --------------------------------------------------------------------------

void Level::AddTotalLevelScore(int64_t amount) {
    if (!KeepsScore()) return;
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
        data->AddTotalLevelScore(levelID, static_cast<float>(amount));
}

float Level::BonusRound(float total, float mean) {
    const float r = total / mean;
    if (std::isinf(r) && r > 0) return 0;
    int32_t whole = 0;
    if (std::isnan(r))
        whole = 0;
    else if (r >= 2147483647.0f)
        whole = std::numeric_limits<int32_t>::max();
    else if (r <= -2147483648.0f)
        whole = std::numeric_limits<int32_t>::min();
    else
        whole = static_cast<int32_t>(r);
    const int64_t percent = static_cast<int64_t>(whole) * 10;
    return static_cast<float>(std::clamp<int64_t>(percent, 0, 300));
}

float Level::Bonus(float total, float mean) {
    const float value = total / mean * 10 + 0.0001f;
    if (std::isnan(value)) return 0.0001f;
    return std::clamp(value, 0.0001f, 300.0f);
}

float Level::GetBonusPercentMultiplyRound() const {
    return BonusRound(StoredTotal(levelID), meanScore);
}

float Level::GetBonusPercentMultiply() const {
    return Bonus(StoredTotal(levelID), meanScore);
}

// ---- coins ------------------------------------------------------------------------------------

float Level::GetTotalCoin() const {
    return coinIngames.empty() ? static_cast<float>(kTemplateCoinCount)
                               : static_cast<float>(coinIngames.size());
}

float Level::GetCoinLeft() const {
    return GetTotalCoin() - static_cast<float>(CollectedCoinIndexList().size());
}

std::vector<int32_t> Level::CollectedCoinIndexList() const {
    const std::string stored = SettingsStore::Shared().GetString(
        levelName + std::string(GameFlowData::kCollectedCoinSuffix));
    std::vector<int32_t> list;
    size_t begin = 0;
    while (begin <= stored.size()) {
        size_t end = stored.find(',', begin);
        if (end == std::string::npos) end = stored.size();
        if (auto value = ParseInt(std::string_view(stored).substr(begin, end - begin)))
            list.push_back(*value);
        begin = end + 1;
    }
    return list;
}

void Level::CollectedCoinIndexList(const std::vector<int32_t>& list) {
    std::string stored;
    for (int32_t index : list) stored += std::to_string(index) + ",";
    SettingsStore::Shared().SetString(levelName + std::string(GameFlowData::kCollectedCoinSuffix),
                                      stored);
}

void Level::OnCollectCoin(int32_t coinIndex) {
    std::vector<int32_t> list = CollectedCoinIndexList();
    if (std::find(list.begin(), list.end(), coinIndex) == list.end()) list.push_back(coinIndex);
    CollectedCoinIndexList(list);
}

// ---- prop slots -------------------------------------------------------------------------------

void Level::exportPropPlacers(PropsViewCamera* camera) {
    if (!camera) return;
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) camera->loadedPropPlacers.emplace_back(&placer->transform());
}

void Level::exportPropViewCam(PropsViewCamera* camera) {
    if (!camera) return;
    camera->mapViewCamPos = mapViewCamPos;
    camera->mapViewCamSize = mapViewCamSize * 1.3f;
}

// One piece per slot: the prop's id followed by "-", or "-" alone for an empty slot.
void Level::SavePropPlacerData() {
    std::string saved;
    for (const Ref<PropPlacer>& placer : placers) {
        if (placer && placer->currentProp) saved += std::to_string(placer->currentProp->id);
        saved += '-';
    }
    SettingsStore::Shared().SetString(std::string(kSavedPropPrefix) + levelName, saved);
}

std::vector<int32_t> Level::ParseSavedProps(std::string_view saved) {
    std::vector<int32_t> pieces;
    if (saved.empty()) return pieces;
    size_t begin = 0;
    for (;;) {
        const size_t end = saved.find('-', begin);
        if (end == std::string_view::npos) break;  // the piece after the last "-" is always empty
        pieces.push_back(ParseInt(saved.substr(begin, end - begin)).value_or(-1));
        begin = end + 1;
    }
    return pieces;
}

void Level::LoadSavedProp() {
    const std::string saved =
        SettingsStore::Shared().GetString(std::string(kSavedPropPrefix) + levelName);
    const std::vector<int32_t> pieces = ParseSavedProps(saved);
    const GameFlowData* flow = GameFlowData::Instance();
    if (pieces.empty() || !flow) return;
    // Pieces past the level's slots (its content changed since) are ignored; an id no prop has
    // leaves its slot empty (the lookup logs it).
    for (size_t slot = 0; slot < pieces.size() && slot < placers.size(); ++slot) {
        if (pieces[slot] < 0 || !placers[slot]) continue;
        InstantiateObject* prop = flow->GetPropPrefab(pieces[slot]);
        if (!prop) continue;
        GameObject* copy = Instantiate(prop->gameObject(), {}, Quaternion::identity());
        placers[slot]->PlaceProp(copy->GetComponent<InstantiateObject>());
    }
}

void Level::hidePropPlacers() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->Hide();
}

void Level::showPropPlacers() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->Show();
}

void Level::clearProps() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->PlaceProp(nullptr);
}

// ---- content ----------------------------------------------------------------------------------

std::vector<std::string> Level::unlockItemText() const {
    std::vector<std::string> items;
    for (const UnlockableByPlayShopItem& item : unlockItem) items.push_back(item.ToString());
    return items;
}

void Level::SetUnlockItemText(std::vector<std::string> items) {
    unlockItem.clear();
    for (const std::string& text : items) {
        const bool vehicle = text.rfind("VEHICLE", 0) == 0;
        const bool doll = text.rfind("DOLL", 0) == 0;
        const auto id = ParseInt(std::string_view(text).substr(vehicle ? 7 : doll ? 4 : 0));
        if ((!vehicle && !doll) || !id) {
            Log::Error("Level \"" + levelName + "\": unlock item \"" + text +
                       "\" is not DOLL<id> or VEHICLE<id>");
            continue;
        }
        unlockItem.emplace_back(
            vehicle ? UnlockableByPlayShopItemType::VEHICLE : UnlockableByPlayShopItemType::DOLL,
            *id);
    }
}

Vector2 LevelBound::GetSize() const {
    return {std::fabs(point1.x - point2.x), std::fabs(point1.y - point2.y)};
}

int SortLevelParameter(const LevelParameter* x, const LevelParameter* y) {
    if (!x) throw std::invalid_argument("x");
    if (!y) throw std::invalid_argument("y");
    return x->price < y->price ? -1 : x->price > y->price ? 1 : 0;
}

}  // namespace crashlab
