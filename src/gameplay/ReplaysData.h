#pragma once
// The long-lived holder of run records, one for the whole app and kept across scene changes so
// the results screen and the menu still see the last run after the gameplay scene is gone.
// The game controller replaces DismountData at the end of every run, in every play mode; it stays
// empty until the first run ends.
//
// The list of stored replays (replayData, LoadReplayData) will live here too; it comes together
// with the replay files.
#include <optional>

#include "gameplay/DismountData.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class ReplaysData : public GameSingleton<ReplaysData> {
  public:
    std::optional<crashlab::DismountData> DismountData;
};

}  // namespace crashlab
