#include "gameplay/GameplayComponents.h"

#include "gameplay/EjectOnHit.h"
#include "gameplay/GameController.h"
#include "gameplay/GameControllerActions.h"
#include "gameplay/GameTimeManager.h"
#include "gameplay/ReplaysData.h"
#include "gameplay/SlowTimeOnHit.h"
#include "levels/RandomHexagon.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UILabel.h"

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
        .Field("onSlow", &SlowTimeOnHit::onSlow)
        .Field("slowSeconds", &SlowTimeOnHit::slowSeconds)
        .Field("freezeSeconds", &SlowTimeOnHit::freezeSeconds);
    registry.Register<EjectOnHit>("EjectOnHit")
        .Field("slowing", &EjectOnHit::slowing)
        .Field("onEject", &EjectOnHit::onEject);
    registry.Register<GameControllerActions>("GameControllerActions")
        .Action("Eject", &GameControllerActions::Eject)
        .Action("UseKit", &GameControllerActions::UseKit);
    registry.Register<ReplaysData>("ReplaysData");
    registry.Register<GameController>("GameController")
        .Field("propsButton", &GameController::propsButton)
        .Field("useKitButton", &GameController::useKitButton)
        .Field("ejectButton", &GameController::ejectButton)
        .Field("coinButton", &GameController::coinButton)
        .Field("lightningAudio", &GameController::lightningAudio)
        .Field("UIs", &GameController::UIs)
        .Field("boundLevelNormal", &GameController::boundLevelNormal)
        .Field("boundLevelEditor", &GameController::boundLevelEditor)
        .Field("lbCount", &GameController::lbCount)
        .Field("panelOption", &GameController::panelOption)
        .Field("buildOnStart", &GameController::buildOnStart)
        .Field("explodeAudio", &GameController::explodeAudio)
        .Field("hexaLevel1", &GameController::hexaLevel1)
        .Field("hexaLevel2", &GameController::hexaLevel2)
        .Field("hexaLevel3", &GameController::hexaLevel3)
        .Action("selectDolls", &GameController::selectDolls)
        .Action("selectVehicles", &GameController::selectVehicles)
        .Action("selectKits", &GameController::selectKits)
        .Action("selectProps", &GameController::selectProps)
        .Action("readySimulate", &GameController::readySimulate)
        .Action("ClickResetSimulate", &GameController::ClickResetSimulate)
        .Action("ClearProps", &GameController::ClearProps)
        .Action("nextPose", &GameController::nextPose)
        .Action("prevPose", &GameController::prevPose)
        .Action("Eject", &GameController::Eject)
        .Action("UseKit", &GameController::UseKit)
        .Action("Revival", &GameController::Revival)
        .Action("noThanksRevival", &GameController::noThanksRevival)
        .Action("pauseGame", &GameController::pauseGame)
        .Action("resumeGame", &GameController::resumeGame)
        .Action("ClickOption", &GameController::ClickOption)
        .Action("toLevels", &GameController::toLevels)
        .Action("toMenu", &GameController::toMenu)
        .Action("ClickToMenu", &GameController::ClickToMenu)
        .Action("ClickEditLevel", &GameController::ClickEditLevel)
        .Action("ClickToLevelEditorList", &GameController::ClickToLevelEditorList)
        .Action("ClickOnlineList", &GameController::ClickOnlineList)
        .Action("ClickReplay", &GameController::ClickReplay);
}

}  // namespace crashlab
