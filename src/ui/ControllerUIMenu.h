#pragma once
// Keeps exactly one page of the menu scene shown, chosen by a menu state, and remembers the one
// before for back navigation. The physics backdrop plays only behind the main menu. When the
// scene starts it picks the first page: a claimable daily reward first, then the list the last
// screen asked for (levels, editor levels, online levels), else the main menu.
#include <array>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Singletons.h"
#include "ui/MenuUIState.h"

namespace crashlab {

class GameFlowData;
class GameObject;
class GameUI;
class UIButtonCoin;

class ControllerUIMenu : public MonoSingleton<ControllerUIMenu> {
  public:
    // The pages in state order; a state whose page is not built has none.
    std::array<Ref<GameUI>, kMenuUIStateCount> gameUIs;
    MenuUIState currentState = MenuUIState::None;
    MenuUIState lastState = MenuUIState::None;
    Ref<GameObject> visualMenuVer2;  // the physics scene behind the main menu
    Ref<GameFlowData> gameFlowData;
    Ref<UIButtonCoin> buttonCoin;

    // Whether a daily reward can be claimed today; set by the daily reward page (none: no).
    std::function<bool()> canClaimDailyReward;
    // The internet check before the online list; calls its argument when the check completes,
    // whatever the result (none: completes at once).
    std::function<void(std::function<void()>)> checkInternet;

    void SetPage(MenuUIState state, GameUI* page);
    GameUI* PageOf(MenuUIState state) const;

    // Shows the page of `nextState` and hides all others; nothing when it is the current state.
    void SwitchState(MenuUIState nextState);
    void BackToLastState();
    MenuUIState GetCurrentState() const { return currentState; }

    // The first page by the rules above; a flag that is used is cleared. A flag whose list has
    // no page here is cleared and passed over. Online waits for the internet check and
    // switches itself, so the caller gets None for it.
    MenuUIState ChooseFirstState();

    void Start() override;

  protected:
    void SingletonAwake() override;

  private:
    bool started_ = false;
};

}  // namespace crashlab
