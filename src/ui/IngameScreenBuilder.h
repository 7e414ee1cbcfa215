#pragma once
// Adds the in-run screen, the results screen and the follow camera to every load of the run
// scene. Call once at start-up, before the run scene loads.
namespace crashlab {

void RegisterIngameScreens();

}  // namespace crashlab
