#pragma once
// A simple chooser of the set-up until the shop's selection panels exist: every doll, vehicle,
// kit and pose, a prop for each of the level's prop slots, and the level, each stepped through
// with arrow buttons. Items can be tried with it, owned or not; levels are bought in the menu, so
// it steps only through the levels the player owns (and the one being played, which may be on
// trial).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class CatalogueLevel;
class GameController;
class PropPlacer;
class Transform;
class UILabel;

class SetupPicker : public Behaviour {
  public:
    enum class Row { Doll, Vehicle, Kit, Pose, Level };

    Ref<GameController> gc;
    Ref<UILabel> dollLabel, vehicleLabel, kitLabel, poseLabel, levelLabel;
    Ref<Transform> slotRows;  // one row per prop slot, made while props are placed
    Ref<UILabel> slotLabel;

    // One step along a row: +1 next, -1 previous.
    void Step(Row row, int direction);
    // The prop slot being filled: +1 next slot, -1 previous; and a step through its props.
    void StepSlot(int direction);
    void StepProp(int direction);
    int slot() const { return slot_; }

    void Update() override;

  private:
    void Refresh();
    std::vector<int> Ids(int kind) const;
    int slot_ = 0;
};

// The levels the picker steps through, in catalogue order: those with a level model that the
// player owns, and the level being played.
std::vector<CatalogueLevel*> PickableLevels();

// The levels a run can be played on: catalogue levels that carry their level model.
std::vector<std::string> PlayableLevelNames();

}  // namespace crashlab
