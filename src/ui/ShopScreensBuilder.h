#pragma once
// Adds the in-run item list and the unlock announcement to every load of the run scene.
namespace crashlab {

void RegisterShopScreens();

}  // namespace crashlab
