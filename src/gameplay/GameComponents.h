#pragma once

namespace crashlab {

// Makes every component type of the engine and the game known to object templates. Called once
// at start-up, before any content is loaded.
void RegisterGameComponents();

}  // namespace crashlab
