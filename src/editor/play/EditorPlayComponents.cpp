/*
 * Tells the component registry how content spells the editor's enums and which EditorObject
 * members it can fill. The three enums are registered first, then the component whose fields use
 * them. It has to run before editor prop templates are instantiated, as ApplyTemplateScaleLimits
 * and EditorMap::Load look for an EditorObject on what they build.
 */
#include "editor/play/EditorPlayComponents.h"

#include "editor/play/EditorObject.h"

namespace crashlab {

void RegisterEditorPlayComponents(ComponentRegistry& registry) {
    // These spellings repeat the name table in PropType.cpp, including "PEDULUM" and the
    // mixed-case "Plank". A new kind has to be added to the enum, that table and this list, or
    // content and level files will disagree on its name.
    registry.RegisterEnum<PropType>("PropType", {{"DOLL", PropType::DOLL},
                                                 {"GROUND", PropType::GROUND},
                                                 {"FAN", PropType::FAN},
                                                 {"SAW", PropType::SAW},
                                                 {"PISTON", PropType::PISTON},
                                                 {"STEAM", PropType::STEAM},
                                                 {"BOXING", PropType::BOXING},
                                                 {"SPEEDUP", PropType::SPEEDUP},
                                                 {"BOUNCE", PropType::BOUNCE},
                                                 {"ARROW_TURRET", PropType::ARROW_TURRET},
                                                 {"BLADE_TURRET", PropType::BLADE_TURRET},
                                                 {"PEDULUM", PropType::PEDULUM},
                                                 {"TNT", PropType::TNT},
                                                 {"BRICK_WALL", PropType::BRICK_WALL},
                                                 {"Plank", PropType::Plank}});
    registry.RegisterEnum<ObjectType>("ObjectType", {{"onlyMove", ObjectType::onlyMove},
                                                     {"moveAndRot", ObjectType::moveAndRot},
                                                     {"moveAndScale", ObjectType::moveAndScale},
                                                     {"all", ObjectType::all}});
    registry.RegisterEnum<ScaleType>(
        "ScaleType", {{"normal", ScaleType::normal}, {"keepAspect", ScaleType::keepAspect}});
    // The fields of the InstantiateObject base are added first, and EditorObject's own are chained
    // onto the result. PropertyType has no field because it is worked out from propType.
    AddInstantiateObjectFields(registry.Register<EditorObject>("EditorObject"))
        .Field("propType", &EditorObject::propType)
        .Field("objectType", &EditorObject::objectType)
        .Field("scaleType", &EditorObject::scaleType)
        .Field("isStaticObject", &EditorObject::isStaticObject)
        .Field("baseScale", &EditorObject::baseScale)
        .Field("minScale", &EditorObject::minScale)
        .Field("maxScale", &EditorObject::maxScale)
        .Field("helper", &EditorObject::helper);
}

}  // namespace crashlab
