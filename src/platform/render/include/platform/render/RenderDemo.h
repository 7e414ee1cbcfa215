#pragma once
// A scene that shows what the renderer draws, in the game's look: a dawn sky, ground, a doll
// made of shapes, hazards (an SVG saw blade that spins, a bomb, a fan, a piston), flying gears,
// dust and sparks, a missile on a routine with a smoke trail, and an interface panel with a
// label and buttons drawn through the overlay hook. The game shows it with --demo; the render
// tests and screenshots check it.
//
// Deterministic: every random start value comes from fixed seeds, and all motion follows game
// time, so a stepped headless run draws the same picture every time.
namespace crashlab {

// Builds the scene into the active scene of the current engine. It needs a RenderSystem for
// its interface overlay (drawn only while one exists).
void BuildRenderDemo();

}  // namespace crashlab
