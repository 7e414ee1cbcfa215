#pragma once
// The game program after its command line is read: engine, window and frame loop.
#include "platform/core/CommandLine.h"

namespace crashlab {

// Runs frames until a quit is asked for or the --frames count is done; returns the exit code.
int RunGame(const GameOptions& options);

}  // namespace crashlab
