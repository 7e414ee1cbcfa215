#pragma once
// The parts of the game a run reports to that live outside the run itself: the in-run screen,
// unlock progress, seasonal missions, analytics and scene switching. Each is an interface with
// one registration; the part that provides it registers itself and keeps the registration, and
// the run goes on without it when none is registered (a headless run, a test, a scene started on
// its own) or when its provider has gone.
#include <cstdint>
#include <string>

#include "platform/core/ServiceSlot.h"
#include "progression/HalloweenMissionType.h"
#include "progression/ShopType.h"

namespace crashlab {

struct UnlockableByPlayShopItem;

// The in-run screen: follows the state of play and shows the revival offer and missions.
class IngameScreen {
  public:
    virtual ~IngameScreen() = default;
    virtual void ShowRevival() = 0;
    virtual void HideRevival() = 0;
    // The level's unlock mission, shown on the banner at the start of a set-up.
    virtual void ShowMission() = 0;
    // The revival offer's own countdown: whole seconds left. True when the screen shows it on
    // its offer; otherwise the run shows the digits on its countdown label.
    virtual bool ShowRevivalCount(int /*secondsLeft*/) { return false; }
    // True when the screen reads the keyboard itself, beside its buttons.
    virtual bool HandlesKeys() const { return false; }
};

// What the results screen made of a run: coins by source, what was credited and the level's best
// score before and after.
struct RunResults {
    int32_t baseCoin = 0;
    int32_t levelCoin = 0;
    int32_t vehicleCoin = 0;
    int32_t dollCoin = 0;
    int32_t coinEarnedAmount = 0;
    int32_t coinsCredited = 0;  // added to the stored coins (0 until the count-up is done)
    int32_t bestScoreBefore = 0;
    int32_t bestScoreAfter = 0;
};

// The results screen of the run scene.
class ResultsScreen {
  public:
    virtual ~ResultsScreen() = default;
    // The count-up is over and the coins are credited.
    virtual bool ResultsDone() const = 0;
    virtual RunResults Results() const = 0;
};

// The in-run item lists that change the set-up (dolls, vehicles, kits, props).
class IngameShop {
  public:
    virtual ~IngameShop() = default;
    virtual void ShowList(SHOP_TYPE type) = 0;
};

// Play progress towards items that unlock by play.
class UnlockProgress {
  public:
    virtual ~UnlockProgress() = default;
    virtual bool CanUnlockItem(const UnlockableByPlayShopItem& item) = 0;
    virtual void AddUnlockItem(const UnlockableByPlayShopItem& item, float minMultiply,
                               float maxMultiply) = 0;
};

// The seasonal mission event.
class MissionProgress {
  public:
    virtual ~MissionProgress() = default;
    virtual void AddMissionProgress(HalloweenMissionType type, float amount) = 0;
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name) = 0;
};

// The long-lived scene switcher with its loading overlay.
class SceneSwitcher {
  public:
    virtual ~SceneSwitcher() = default;
    virtual void LoadMenu() = 0;
    virtual void LoadEditor() = 0;
    virtual void LoadReplay() = 0;
};

// One slot per service; empty when none is registered or its provider has gone.
struct RunServices {
    static inline ServiceSlot<IngameScreen> ingameScreen;
    static inline ServiceSlot<IngameShop> ingameShop;
    static inline ServiceSlot<UnlockProgress> unlockProgress;
    static inline ServiceSlot<MissionProgress> missionProgress;
    static inline ServiceSlot<Analytics> analytics;
    static inline ServiceSlot<SceneSwitcher> sceneSwitcher;
    static inline ServiceSlot<ResultsScreen> resultsScreen;
};

}  // namespace crashlab
