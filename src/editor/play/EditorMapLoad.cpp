// Building a playable level from a level document: the spawn points, the props of the document
// under a parent shifted so that the doll starts at the world origin, the play-area bounds
// widened by 50 on every side and walled in, and the static objects frozen until the launch.
#include <cmath>
#include <string>

#include "editor/EditorMap.h"
#include "editor/EditorModeData.h"
#include "editor/play/EditorObject.h"
#include "levels/Level.h"
#include "levels/PropInterfaces.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace crashlab {

namespace {

// Added outside each edge of the stored bounds, and also the extra offset of the second wall.
constexpr float kBoundMargin = 50;
constexpr float kVehicleSpawnX = -20;

// baseScale is not tested because Load does not apply it, and speed is an integer that cannot be
// NaN or infinite.
bool Finite(const EditorObjectParameter& p) {
    for (float v : {p.pos.X, p.pos.Y, p.angle, p.scale.X, p.scale.Y, p.scale.Z})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Returns null when there is no editor data, before anything is created. After that a bad prop or
// a missing wall template is logged and left out, and the level is still returned, so a non-null
// result does not mean that all of the document was built.
Level* EditorMap::Load() const {
    EditorModeData* data = EditorModeData::Instance();
    if (!data) {
        Log::Error("EditorMap.Load: no editor data, so no prop catalogue");
        return nullptr;
    }
    GameObject* root = GameObject::Create("Custom Level: " + mapName);
    Level* level = root->AddComponent<Level>();
    level->levelName = mapName;
    level->levelID = -1;  // outside the catalogue: no lifetime score under a built-in level's key
    level->unlockItem.clear();
    level->specialUnlock = nullptr;
    // Copies levelID and levelName, so it has to follow their assignments above.
    level->parameter = {level->levelID, level->levelName, 0, level->meanScore};

    auto child = [root](const char* name, Vector3 local) {
        GameObject* made = GameObject::Create(name, &root->transform());
        made->transform().SetLocalPosition(local);
        return &made->transform();
    };
    level->noVehicleSpawn = child("noVehicle", {0, 0, 0});
    level->vehicleSpawn = child("vehicleSpawn", {kVehicleSpawnX, 0, 0});
    // Props keep their stored coordinates below this parent. With the doll stored at (30, 5) the
    // parent sits at (-30, -5), so a prop stored at (30, 5) lands on the root's origin and one at
    // (40, 5) lands 10 to the right of it.
    Transform* parent = child("Parent", {-dollPostion.X, -dollPostion.Y, 0});

    const auto& catalogue = data->editorPropPrefabs;
    for (size_t i = 0; i < param.size(); ++i) {
        const EditorObjectParameter& p = param[i];
        // Built before the checks so that each warning below can name the level, the prop's index
        // in the document and its id.
        const std::string where = "level \"" + mapName + "\", prop " + std::to_string(i) + " (" +
                                  p.objectName + ", id " + std::to_string(p.id) + ")";
        // The id is an index into editorPropPrefabs, so reordering that list changes which prop a
        // stored level gets. The negative test comes first because the cast to size_t would turn
        // -1 into a huge number.
        if (p.id < 0 || static_cast<size_t>(p.id) >= catalogue.size()) {
            Log::Warning(where + ": no such editor prop (the catalogue has " +
                         std::to_string(catalogue.size()) + "); skipped");
            continue;
        }
        if (!Finite(p)) {
            Log::Warning(where + ": a position, angle or scale that is not a number; skipped");
            continue;
        }
        GameObject* prop = Instantiate(catalogue[static_cast<size_t>(p.id)], parent);
        if (!prop) {
            Log::Warning(where + ": the template \"" + catalogue[static_cast<size_t>(p.id)].name() +
                         "\" cannot be made; skipped");
            continue;
        }
        prop->transform().SetLocalPosition({p.pos.X, p.pos.Y, 0});
        prop->transform().SetRotation(Quaternion::Euler(0, 0, p.angle));
        prop->transform().SetLocalScale(p.scale);
        auto* editor = prop->GetComponent<EditorObject>();
        IChangeableSpeedProp* speed = editor ? editor->SpeedProp() : nullptr;
        // kNoSpeed means the document holds no speed for this prop, so the template's own value
        // stays.
        if (speed && p.speed != EditorObjectParameter::kNoSpeed)
            speed->SetSpeed(static_cast<float>(p.speed));
        // Comes last for each prop because it destroys the EditorObject through which the speed
        // part was found.
        if (editor) editor->StartSimulate();
    }

    // In both pairs x holds the lower limit and y the upper one. A stored boundX of (-100, 200)
    // becomes (-150, 250).
    const Vector2 xBound{boundX.X - kBoundMargin, boundX.Y + kBoundMargin};
    const Vector2 yBound{boundY.X - kBoundMargin, boundY.Y + kBoundMargin};
    level->xBound = xBound;
    level->yBound = yBound;
    const float left = xBound.x, right = xBound.y, bottom = yBound.x, top = yBound.y;
    // Here turn is the angle in degrees about the z axis, passed to Quaternion::Euler below.
    const struct {
        Vector3 at;
        float turn;
    } walls[] = {{{left, top, 0}, 0},
                 {{left - kBoundMargin, top, 0}, 90},
                 {{right, top, 0}, 0},
                 {{left, bottom, 0}, 90}};
    for (const auto& wall : walls)
        if (!Instantiate(data->levelBoundPrefab, wall.at, Quaternion::Euler(0, 0, wall.turn),
                         &root->transform()))
            Log::Error("EditorMap.Load: no level-bound template \"" +
                       data->levelBoundPrefab.name() + "\"");

    // Both calls wait until the prop loop is done, so the props made there already exist when the
    // level looks for its static objects.
    level->GetStaticObject();
    level->StopSimulateStaticObject();
    return level;
}

}  // namespace crashlab
