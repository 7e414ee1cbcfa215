#pragma once
// The run scene, "gameplay": the game controller with the objects it drives (countdown label,
// buttons), game time, impact effects, a camera that keeps the doll in view and the sky. The level
// and the play mode come from the catalogue's flow data (GameFlowData) when the scene loads.
//
// The layers above gameplay (the in-run screen, the follow camera) add themselves to the scene
// through AddGameplaySceneBuilder; without them the buttons are plain objects, the keyboard
// drives the run and the camera frames the doll simply.
#include <functional>
#include <string>
#include <string_view>

namespace crashlab {

class GameController;
class Level;
class Transform;

inline constexpr std::string_view kGameplaySceneName = "gameplay";
inline constexpr int kGameplaySceneIndex = 2;
// Layer of every doll part; parts of one doll never collide with each other.
inline constexpr int kDollLayer = 8;
// Layers of vehicle bodies: the ones the doll meets (seats, decks, baskets) and the ones beside it
// (wheels, shells), which meet the ground and props but not the doll. The bodies of a vehicle never
// collide with each other (there is one vehicle in a run).
inline constexpr int kVehicleLayer = 10;
inline constexpr int kVehicleSideLayer = 11;
// Layer of the blood splats left by impact effects.
inline constexpr int kBloodLayer = 12;

// The collision rules between the layers of dolls, vehicles and blood that every scene with a
// doll or a vehicle needs (the run scene, the menu's backdrop).
void SetRunLayerRules();

// Registers "gameplay" with the scene manager of the current engine. Safe to call again.
void RegisterGameplayScene();

// Adds a builder that runs after the run scene's own objects exist, with its game controller, on
// every load of the scene. Builders run in the order added; adding the same key again replaces
// that builder.
void AddGameplaySceneBuilder(std::string key, std::function<void(GameController&)> builder);

// Makes the long-lived services a run relies on when they do not exist yet (a program or test
// that starts straight in the run scene): the catalogue and flow data, the stored player data and
// the run-record holder, the seasonal missions and the online bonus. The editor data too when
// `withEditorData`, since creating it copies the demo levels into the data folder on a version's
// first start.
void CreateRunServices(bool withEditorData);

// Makes the level template templates/levels/<name>.json below `parent`. Below an inactive parent
// it stays dormant, the way catalogue templates wait, and the controller spawns copies of it.
// Null, with the reason in `error`, when the template cannot be loaded or has no Level on its
// root.
Level* MakeLevel(std::string_view name, Transform* parent, std::string* error);

}  // namespace crashlab
