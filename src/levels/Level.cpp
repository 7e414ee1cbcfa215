#include "levels/Level.h"

#include <charconv>

#include "levels/IStaticObject.h"
#include "levels/PropsViewCamera.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

namespace {
constexpr std::string_view kSavedPropPrefix = "SavedPropDataLevel_";
}

void PropPlacer::PlaceProp(InstantiateObject* prop) {
    if (placedProp && placedProp.get() != prop) Destroy(placedProp->gameObject());
    placedProp = prop;
    if (prop) prop->transform().SetPosition(transform().position());
}

void Level::Awake() {
    placers.clear();
    for (PropPlacer* placer : GetComponentsInChildren<PropPlacer>()) placers.emplace_back(placer);
    hidePropPlacers();
    StaticObject.clear();
    for (Behaviour* behaviour : GetComponentsInChildren<Behaviour>())
        if (auto* object = dynamic_cast<IStaticObject*>(behaviour)) StaticObject.push_back(object);
}

void Level::ResetLevel() {
    if (specialUnlock) specialUnlock->doneFromStart = specialUnlock->hasItemUnlocked();
    ResetStaticObject();
}

void Level::ResetStaticObject() {
    for (IStaticObject* object : StaticObject) {
        object->StopSimulate();
        object->ResetObject();
    }
}

void Level::StartSimulateStaticObject() {
    for (IStaticObject* object : StaticObject) object->StartSimulate();
}

void Level::AddTotalLevelScore(int64_t amount) {
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
        data->AddTotalLevelScore(levelID, static_cast<float>(amount));
}

void Level::exportPropPlacers(PropsViewCamera* camera) {
    if (!camera) return;
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) camera->loadedPropPlacers.emplace_back(&placer->transform());
}

void Level::exportPropViewCam(PropsViewCamera* camera) {
    if (!camera) return;
    camera->mapViewCamPos = transform().position();
    camera->mapViewCamSize = (xBound.y - xBound.x) * 0.25f * 1.3f;
}

// One piece per slot: the prop's id followed by "-", or "-" alone for an empty slot.
void Level::SavePropPlacerData() {
    std::string saved;
    for (const Ref<PropPlacer>& placer : placers) {
        if (placer && placer->placedProp) saved += std::to_string(placer->placedProp->id);
        saved += '-';
    }
    SettingsStore::Shared().SetString(std::string(kSavedPropPrefix) + levelName, saved);
}

void Level::LoadSavedProp() {
    const std::string saved =
        SettingsStore::Shared().GetString(std::string(kSavedPropPrefix) + levelName);
    const GameFlowData* flow = GameFlowData::Instance();
    if (saved.empty() || !flow) return;
    size_t slot = 0, begin = 0;
    for (size_t end = saved.find('-'); end != std::string::npos && slot < placers.size();
         begin = end + 1, end = saved.find('-', begin), ++slot) {
        int32_t id = 0;
        const auto [ptr, ec] = std::from_chars(saved.data() + begin, saved.data() + end, id);
        if (end == begin || ec != std::errc() || ptr != saved.data() + end || !placers[slot])
            continue;
        InstantiateObject* prop = flow->GetPropPrefab(id);
        if (!prop) continue;
        GameObject* copy = Instantiate(prop->gameObject(), {}, Quaternion::identity());
        placers[slot]->PlaceProp(copy->GetComponent<InstantiateObject>());
    }
}

void Level::hidePropPlacers() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->gameObject()->SetActive(false);
}

void Level::showPropPlacers() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->gameObject()->SetActive(true);
}

void Level::clearProps() {
    for (const Ref<PropPlacer>& placer : placers)
        if (placer) placer->PlaceProp(nullptr);
}

}  // namespace crashlab
