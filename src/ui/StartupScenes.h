#pragma once
// The scenes around a run: the start-up scene (build index 0) with its loader, the boot scene
// (build index 1) that holds the scene-switch overlay, and "menu", "editor" and "replay".
namespace crashlab {

// Registers every scene of the game with the current engine, the run scene included.
void RegisterGameScenes();

}  // namespace crashlab
