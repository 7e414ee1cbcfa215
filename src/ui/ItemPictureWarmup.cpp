/*
 * Readies the catalogue's pictures while the menu is the active scene, so cards later find them in
 * memory. Each Update resumes at the saved kind and index and stops when its time budget is spent;
 * the object outlives scene changes, so work broken off goes on at the next menu visit.
 */
#include "ui/ItemPictureWarmup.h"

#include <array>
#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "progression/GameFlowData.h"
#include "ui/ItemPictureCache.h"

namespace crashlab {
namespace {

constexpr std::array kKinds = {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT,
                               SHOP_TYPE::PROP};

}  // namespace

ItemPictureWarmup* ItemPictureWarmup::Create() {
    GameObject* go = GameObject::Create("ItemPictureWarmup");
    DontDestroyOnLoad(go);
    return go->AddComponent<ItemPictureWarmup>();
}

void ItemPictureWarmup::Update() {
    if (done_) return;
    const RenderSystem* renderer = RenderSystem::Current();
    const GameFlowData* flow = GameFlowData::Instance();
    if (!renderer || !renderer->hasTarget() || !flow) return;
    if (SceneManager::GetActiveScene().name != "menu") return;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    ItemPictureCache& cache = ItemPictureCache::Shared();
    while (kind_ < static_cast<int>(kKinds.size())) {
        const SHOP_TYPE type = kKinds[kind_];
        const auto& pool = flow->PoolOf(type);
        if (index_ >= pool.size()) {
            ++kind_;
            index_ = 0;
            continue;
        }
        // The index moves on before the result is known, so a picture that fails is not tried
        // again here.
        if (const InstantiateObject* item = pool[index_++].get()) {
            cache.Find(ItemSpriteName(type, item->id), *item);
            ++readied_;
        }
        // Checked after the work, so a slow picture may overrun the budget but progress never
        // stalls.
        const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
        if (spent.count() >= budgetMilliseconds) return;
    }
    done_ = true;
}

}  // namespace crashlab
