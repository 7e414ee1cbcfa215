#include "gameplay/GameControllerActions.h"

#include "gameplay/GameController.h"

namespace crashlab {

void GameControllerActions::Eject() {
    if (GameController* gc = GameController::Instance()) gc->Eject();
}

void GameControllerActions::UseKit() {
    if (GameController* gc = GameController::Instance()) gc->UseKit();
}

}  // namespace crashlab
