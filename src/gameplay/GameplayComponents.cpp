#include "gameplay/GameplayComponents.h"

#include "gameplay/EjectOnHit.h"
#include "gameplay/GameTimeManager.h"
#include "gameplay/ReplaysData.h"
#include "gameplay/SlowTimeOnHit.h"

namespace crashlab {

void RegisterGameplayComponents(ComponentRegistry& registry) {
    registry.Register<GameTimeManager>("GameTimeManager")
        .Field("globalTime", &GameTimeManager::globalTime)
        .Field("slowAmount", &GameTimeManager::slowAmount)
        .Field("fixedDeltaTime", &GameTimeManager::fixedDeltaTime)
        .Action("normalTime", &GameTimeManager::normalTime)
        .Action("StopTime", &GameTimeManager::StopTime);
    registry.Register<SlowTimeOnHit>("SlowTimeOnHit")
        .Field("slowing", &SlowTimeOnHit::slowing)
        .Field("onSlow", &SlowTimeOnHit::onSlow);
    registry.Register<EjectOnHit>("EjectOnHit")
        .Field("slowing", &EjectOnHit::slowing)
        .Field("onEject", &EjectOnHit::onEject);
    registry.Register<ReplaysData>("ReplaysData");
}

}  // namespace crashlab
