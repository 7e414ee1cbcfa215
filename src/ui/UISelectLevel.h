#pragma once
// The level selection page: a card for every built-in level with a price of 0 or more, in the
// level list's order, and the panel of the chosen level. The choice is stored; the list's scroll
// position is kept in the flow data whenever it comes to rest and restored when the cards are
// built again. The cards are built once per menu scene; while the page shows, the cards that
// have no picture yet get theirs, one a frame (a picture not in the cache yet is rendered from
// its level, about 17 ms), so the page never stalls.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"

namespace crashlab {

class ControllerUIMenu;
class LevelItemUIVer2;
class Transform;
class UIGrid;
class UILevelInfo;
class UIScrollView;

class UISelectLevel : public GameUI {
  public:
    static constexpr float kGuardSeconds = 0.3f;
    // A saved position this close to the start is not restored.
    static constexpr float kRestoreThreshold = 0.1f;

    Ref<UIGrid> levelGrid;
    std::vector<Ref<LevelItemUIVer2>> lstLevelItemUIVer2s;
    // Makes one card under the grid (the card's template); none makes bare cards.
    std::function<LevelItemUIVer2*(Transform* parent)> levelItemVer2Prefab;
    Ref<UIScrollView> levelScrollView;
    Ref<UILevelInfo> _levelInfo;
    Ref<ControllerUIMenu> controller;

    // Builds the cards when there are none yet, chooses the stored level and restores the list.
    void Build();
    void ChooseLevel(int32_t id);
    // Refreshes the lock of every card.
    void UpdateDisplayLevel();
    void Back();
    // Saves the list's position in the flow data.
    void SaveScroll();
    // Puts the list at its start, or where it was saved unless that is within 0.1 of the start
    // (after the cards are built, and again whenever the list is laid out anew).
    void RestoreScroll();

    void SShow() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Gives at most `count` cards their picture; true when every card has one.
    bool MakePictures(size_t count);
    bool picturesDone_ = false;
    EventToken stopToken_{};
    bool subscribed_ = false;
};

}  // namespace crashlab
