/*
 * Decides which menu page is visible and which one opens first. SingletonAwake must find
 * GameFlowData before Start does any work; Start then asks ChooseFirstState for a page and hands
 * it to SwitchState. SwitchState is the one place that shows and hides pages, and it records the
 * state it left for BackToLastState.
 */
#include "ui/ControllerUIMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "progression/GameFlowData.h"
#include "ui/GameUI.h"
#include "ui/LoadUIAsync.h"
#include "ui/UIButtonCoin.h"

namespace crashlab {

void ControllerUIMenu::SingletonAwake() {
    // Started on its own, the menu has no catalogue to show: the game starts from the beginning.
    if (!GameFlowData::Instance()) {
        SceneManager::LoadScene(kStartupSceneIndex);
        // Leaves started_ false, so Start does not open a page while the startup scene loads.
        return;
    }
    started_ = true;
    if (!gameFlowData) gameFlowData = GameFlowData::Instance();
}

void ControllerUIMenu::SetPage(MenuUIState state, GameUI* page) {
    gameUIs[static_cast<size_t>(state)] = page;
}

GameUI* ControllerUIMenu::PageOf(MenuUIState state) const {
    const auto index = static_cast<size_t>(state);
    // A state with no slot in the array gives null, just like an empty slot.
    return index < gameUIs.size() ? gameUIs[index].get() : nullptr;
}

void ControllerUIMenu::SwitchState(MenuUIState nextState) {
    if (nextState == currentState) return;
    lastState = currentState;
    currentState = nextState;
    if (visualMenuVer2) visualMenuVer2->SetActive(nextState == MenuUIState::Menu);
    for (size_t i = 0; i < gameUIs.size(); ++i) {
        GameUI* page = gameUIs[i].get();
        if (!page) continue;
        if (static_cast<MenuUIState>(i) == nextState)
            page->SShow();
        else
            page->HHide();
    }
}

void ControllerUIMenu::BackToLastState() {
    // Going back is itself a switch, so calling this twice returns to the page where it began.
    SwitchState(lastState);
}

MenuUIState ControllerUIMenu::ChooseFirstState() {
    // The daily reward comes before the flags and leaves them set, so those requests are still
    // there for a later visit.
    if (canClaimDailyReward && PageOf(MenuUIState::DailyReward) && canClaimDailyReward())
        return MenuUIState::DailyReward;
    GameFlowData* flow = gameFlowData.get();
    if (!flow) return MenuUIState::Menu;
    // A request is used up even when its page is missing, so it cannot come back on the next
    // visit. Later flags stay untouched once one is taken.
    auto take = [this](bool& flag, MenuUIState state) {
        if (!flag) return false;
        flag = false;
        return PageOf(state) != nullptr;
    };
    if (take(flow->loadLevelsList, MenuUIState::SelectLevel)) return MenuUIState::SelectLevel;
    if (take(flow->loadEditorLevel, MenuUIState::Editor)) return MenuUIState::Editor;
    if (take(flow->loadOnlineLevel, MenuUIState::Online)) {
        // The check may answer after this menu is gone, so the callback holds a Ref and tests it.
        Ref<ControllerUIMenu> self = this;
        auto done = [self] {
            if (self) self->SwitchState(MenuUIState::Online);
        };
        if (checkInternet)
            checkInternet(done);
        else
            done();
        // None tells Start not to switch: done opens the online page itself, and until it runs no
        // page is chosen here.
        return MenuUIState::None;
    }
    return MenuUIState::Menu;
}

void ControllerUIMenu::Start() {
    if (!started_) return;
    if (buttonCoin) buttonCoin->ShowButton(true);
    const MenuUIState first = ChooseFirstState();
    if (first != MenuUIState::None) SwitchState(first);
}

}  // namespace crashlab
