#pragma once
// The scale range of each editor prop, read from its template, for the value checks of every
// level file the game reads: a prop scaled beyond what its template allows is refused at reading.
namespace crashlab {

class EditorModeData;

// Fills `data.levelValueLimits.scaleById` from the `EditorObject` of each editor prop template
// (a template without one keeps the default range). Needs the game's components registered.
void ApplyTemplateScaleLimits(EditorModeData& data);

}  // namespace crashlab
