// Building a playable level from a level document with the shipped editor catalogue: the root,
// spawn points and shifted parent, each prop's pose, scale and speed with its editor part gone,
// ids outside the catalogue skipped with a warning, the widened bounds and their four walls, and
// the static objects collected; the catalogue's fixed order and the overlap matrix's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "editor/EditorMap.h"
#include "editor/EditorModeData.h"
#include "editor/LevelFile.h"
#include "editor/play/EditorLimits.h"
#include "editor/play/EditorObject.h"
#include "gameplay/GameComponents.h"
#include "levels/Level.h"
#include "levels/LevelBound.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "props/Piston.h"
#include "props/Saw.h"

namespace crashlab::testing {
namespace {

// Builds levels from documents assembled in memory and checks the objects that come out, without
// running a frame. Each test fills an EditorMap with props made by Prop, calls Load, and reads
// poses, bounds and walls back from the returned level. Load depends on the EditorModeData object
// that SetUp creates: once that is destroyed it returns null. The remaining tests read the same
// object directly, for its prop templates, its overlap matrix and the scale limits handed to
// LevelFile::Read. Warnings logged on the way are collected, so that skipped props can be counted.
class EditorMapLoadTest : public EngineTest {
  protected:
    ScratchDir dir;
    EditorModeData* data = nullptr;
    std::vector<std::string> warnings;
    // The sink that was active before the test, kept so that TearDown can put it back.
    Log::Sink previous;

    // Settings and data folder are pointed into the scratch directory before the EditorModeData
    // component is added, so anything read or stored from then on stays inside it.
    void SetUp() override {
        RegisterGameComponents();
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetDataFolder(dir.path());
        data = GameObject::Create("EditorModeData")->AddComponent<EditorModeData>();
        // Only lines at Warning level are kept. Other log output does not disturb the counts the
        // tests make.
        previous = Log::SetSink([this](const LogLine& line) {
            if (line.level == LogLevel::Warning) warnings.push_back(line.text);
        });
    }
    // The installed sink captures this fixture, so it has to be replaced before the fixture dies;
    // a later log line would otherwise push into a destroyed vector.
    void TearDown() override {
        Log::SetSink(previous);
        SettingsStore::UseSharedFile(std::nullopt);
    }

    // Every prop gets the same object name, so the id alone decides which template is built.
    // Leaving out the speed stores kNoSpeed, which makes the prop keep its template's speed.
    static EditorObjectParameter Prop(int32_t id, Vector2 pos, float angle, Vector3 scale,
                                      int32_t speed = EditorObjectParameter::kNoSpeed) {
        EditorObjectParameter p;
        p.id = id;
        p.objectName = "X";
        p.pos = {pos.x, pos.y};
        p.angle = angle;
        p.scale = CustomVector3(scale);
        p.speed = speed;
        return p;
    }
};

// Compares axis by axis with a tolerance of 0.001, because poses that passed through a parent
// transform carry float rounding and need not match exactly.
bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f &&
           std::fabs(a.z - b.z) < 1e-3f;
}

TEST_F(EditorMapLoadTest, BuildsTheLevelAroundTheDollsStart) {
    EditorMap map("Cliffs");
    // The doll's start becomes the origin of the level: the parent of all props is shifted by
    // (-30, -10), and the on-foot spawn point stays at zero.
    map.dollPostion = {30, 10};
    // Deliberately lopsided, so that a mix-up of the lower and upper limits would show. Load moves
    // each limit outwards by 50: -120 becomes -170 and 140 becomes 190.
    map.boundX = {-120, 140};
    map.boundY = {-100, 100};
    // The catalogue has 14 entries, ids 0 to 13, so 99 and -1 lie on either side of it. The other
    // three props are expected to survive in this order.
    map.param = {Prop(2, {5, 3}, 30, {1.5f, 1.5f, 1}, -4),  // saw
                 Prop(99, {0, 0}, 0, {1, 1, 1}),            // past the catalogue
                 Prop(3, {12, -2}, 0, {1, 1, 1}),           // piston, no stored speed
                 Prop(-1, {0, 0}, 0, {1, 1, 1}),            // before it
                 Prop(11, {20, 0}, 0, {2, 2, 1})};          // TNT, a static object
    Level* level = map.Load();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject()->name, "Custom Level: Cliffs");
    EXPECT_TRUE(Near(level->transform().position(), {0, 0, 0}));
    EXPECT_EQ(level->levelID, -1);
    EXPECT_FALSE(level->KeepsScore());
    EXPECT_TRUE(level->unlockItem.empty());
    EXPECT_EQ(level->specialUnlock, nullptr);
    ASSERT_TRUE(level->noVehicleSpawn && level->vehicleSpawn);
    EXPECT_EQ(level->noVehicleSpawn->gameObject()->name, "noVehicle");
    EXPECT_TRUE(Near(level->noVehicleSpawn->localPosition(), {0, 0, 0}));
    EXPECT_EQ(level->vehicleSpawn->gameObject()->name, "vehicleSpawn");
    // The vehicle starts 20 units to the left of the on-foot spawn point.
    EXPECT_TRUE(Near(level->vehicleSpawn->localPosition(), {-20, 0, 0}));

    Transform* parent = level->transform().Find("Parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(Near(parent->localPosition(), {-30, -10, 0}));
    // Skipped ids leave no gap, and the rest keep the document's order: child 0 is the saw and
    // child 1 the piston, which the lookups below rely on.
    ASSERT_EQ(parent->childCount(), 3);  // two ids skipped
    EXPECT_EQ(warnings.size(), 2u);

    Transform* saw = parent->GetChild(0);
    EXPECT_TRUE(Near(saw->localPosition(), {5, 3, 0}));
    // World position is the stored one plus the parent's shift: 5 - 30 = -25 and 3 - 10 = -7. The
    // document's own coordinates remain the local ones.
    EXPECT_TRUE(Near(saw->position(), {-25, -7, 0}));
    EXPECT_NEAR(saw->eulerAngles().z, 30, 1e-3);
    EXPECT_TRUE(Near(saw->localScale(), {1.5f, 1.5f, 1}));
    ASSERT_NE(saw->gameObject()->GetComponent<Saw>(), nullptr);
    // A negative speed is an ordinary value and must not be taken for a missing one.
    EXPECT_FLOAT_EQ(saw->gameObject()->GetComponent<Saw>()->GetSpeed(), -4);
    // No frame has run since Load, so the editor part must already be gone when Load returns, not
    // at the end of a frame.
    EXPECT_EQ(saw->gameObject()->GetComponent<EditorObject>(), nullptr);  // only the prop is left

    auto* piston = parent->GetChild(1)->gameObject()->GetComponentInChildren<PistonVer2>();
    ASSERT_NE(piston, nullptr);
    EXPECT_FLOAT_EQ(piston->GetSpeed(), 2);  // the template's speed: none was stored

    EXPECT_FLOAT_EQ(level->xBound.x, -170);
    EXPECT_FLOAT_EQ(level->xBound.y, 190);
    EXPECT_FLOAT_EQ(level->yBound.x, -150);
    EXPECT_FLOAT_EQ(level->yBound.y, 150);

    // The walls are compared by index below, so the order in which Load adds them is part of what
    // is checked.
    std::vector<Transform*> walls;
    for (Transform* child : level->transform().children())
        if (child->gameObject()->name == "LevelBound") walls.push_back(child);
    ASSERT_EQ(walls.size(), 4u);
    // The positions follow from the widened bounds: -170 and 190 are the x limits, 150 and -150
    // the y limits. Wall 1 alone stands off them, 50 further left at -220.
    const Vector3 at[] = {{-170, 150, 0}, {-220, 150, 0}, {190, 150, 0}, {-170, -150, 0}};
    const float turn[] = {0, 90, 0, 90};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(walls[i]->position(), at[i])) << "wall " << i;
        EXPECT_NEAR(walls[i]->eulerAngles().z, turn[i], 1e-3) << "wall " << i;
    }

    // Of the three props built, only the TNT counts as static; the saw and the piston are left
    // out.
    EXPECT_EQ(level->StaticObjects().size(), 1u);  // the crate
}

TEST_F(EditorMapLoadTest, AnEmptyDocumentStillHasItsSpawnPointsAndWalls) {
    Level* level = EditorMap("Nothing").Load();
    ASSERT_NE(level, nullptr);
    // Given the widening by 50, a document whose bounds were never set starts from -100 on the
    // left and 100 at the top.
    EXPECT_FLOAT_EQ(level->xBound.x, -150);
    EXPECT_FLOAT_EQ(level->yBound.y, 150);
    EXPECT_EQ(level->transform().Find("Parent")->childCount(), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(EditorMapLoadTest, WithoutTheEditorDataNothingIsBuilt) {
    // No frame runs between Destroy and Load, so the destroyed object has to read as absent at
    // once.
    Destroy(data->gameObject());
    EXPECT_EQ(EditorMap("Orphan").Load(), nullptr);
}

// The catalogue order is part of every level file: this list is the contract.
TEST_F(EditorMapLoadTest, TheCatalogueKeepsItsOrderAndEachEntryIsAnEditorProp) {
    // A prop's id is its index here. Inserting an entry before SAW, for example, would make each
    // stored id 2 load as the new prop and shift everything behind it, so new props belong at the
    // end.
    const std::vector<PropType> order = {
        PropType::GROUND,       PropType::FAN,          PropType::SAW,     PropType::PISTON,
        PropType::STEAM,        PropType::BOXING,       PropType::SPEEDUP, PropType::BOUNCE,
        PropType::ARROW_TURRET, PropType::BLADE_TURRET, PropType::PEDULUM, PropType::TNT,
        PropType::BRICK_WALL,   PropType::Plank};
    ASSERT_EQ(data->editorPropPrefabs.size(), order.size());
    GameObject* shelf = GameObject::Create("Shelf");
    // The shelf is inactive, so the props instantiated under it are not active in the scene while
    // they are inspected.
    shelf->SetActive(false);
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* made = Instantiate(data->editorPropPrefabs[i], &shelf->transform());
        ASSERT_NE(made, nullptr) << data->editorPropPrefabs[i].name();
        auto* editor = made->GetComponent<EditorObject>();
        ASSERT_NE(editor, nullptr) << data->editorPropPrefabs[i].name();
        // The id written in the template must agree with its place in the list, since both are
        // used to name the same prop.
        EXPECT_EQ(editor->id, static_cast<int32_t>(i));
        EXPECT_EQ(editor->propType, order[i]) << i;
        EXPECT_TRUE(editor->ScaleAllowed(Vector3::one())) << i;
        EXPECT_LT(editor->minScale.x, editor->maxScale.x) << i;
        // Compares two yes-or-no answers, so it fails both ways: for an adjustable type without a
        // speed component, and for a Normal prop that has one.
        EXPECT_EQ(editor->SpeedProp() != nullptr, editor->propertyType() != PropertyType::Normal)
            << i;
    }
    EXPECT_NE(Instantiate(data->levelBoundPrefab, &shelf->transform()), nullptr);
}

TEST_F(EditorMapLoadTest, OverlapMatrixIsReadBoundsChecked) {
    ASSERT_EQ(data->propIgnoreMatrix.size(), static_cast<size_t>(PROP_TABLE_SIZE));
    EXPECT_TRUE(data->IsOverlapIgnored(PropType::GROUND, PropType::GROUND));
    // The pair is asked in both orders, because either prop may be the one being placed over the
    // other.
    EXPECT_TRUE(data->IsOverlapIgnored(PropType::TNT, PropType::GROUND));
    EXPECT_TRUE(data->IsOverlapIgnored(PropType::GROUND, PropType::TNT));
    EXPECT_FALSE(data->IsOverlapIgnored(PropType::SAW, PropType::SAW));
    EXPECT_FALSE(data->IsOverlapIgnored(PropType::DOLL, PropType::BRICK_WALL));
    // Planks lie outside the table: their overlaps count, and no cell is read.
    EXPECT_FALSE(data->IsOverlapIgnored(PropType::Plank, PropType::GROUND));
    EXPECT_FALSE(data->IsOverlapIgnored(PropType::Plank, PropType::Plank));
    // MatrixEntry tells None apart from a stored value, while IsOverlapIgnored reduces both None
    // and a stored refusal to false.
    EXPECT_EQ(MatrixEntry(data->propIgnoreMatrix, PropType::Plank, PropType::DOLL),
              IgnoreBool::None);
    // A short matrix reads as None past its end.
    std::vector<PropIgnoreArray> shortMatrix(1);
    // One row with one cell. DOLL with BRICK_WALL hits it, DOLL with TNT finds no cell in that
    // row, and GROUND has no row at all.
    shortMatrix[0].ignoreBoolArrayWithName = {{PropType::BRICK_WALL, IgnoreBool::True}};
    EXPECT_EQ(MatrixEntry(shortMatrix, PropType::DOLL, PropType::BRICK_WALL), IgnoreBool::True);
    EXPECT_EQ(MatrixEntry(shortMatrix, PropType::DOLL, PropType::TNT), IgnoreBool::None);
    EXPECT_EQ(MatrixEntry(shortMatrix, PropType::GROUND, PropType::TNT), IgnoreBool::None);
    EXPECT_FALSE(IsOverlapIgnored(shortMatrix, PropType::DOLL, PropType::TNT));
}

}  // namespace
}  // namespace crashlab::testing

namespace crashlab::testing {
namespace {

TEST_F(EditorMapLoadTest, LevelFilesAreReadWithEachTemplatesScaleRange) {
    // Copies each template's scale range into the limits, one entry per catalogue id. Without this
    // call the level reader would not know the ranges.
    ApplyTemplateScaleLimits(*data);
    ASSERT_EQ(data->levelValueLimits.scaleById.size(), data->editorPropPrefabs.size());
    // The expected range is taken from the template itself, so the test keeps working when the
    // content's numbers change.
    const auto* ground = Instantiate(data->editorPropPrefabs[0])->GetComponent<EditorObject>();
    ASSERT_TRUE(ground);
    struct Case {
        float scaleX;
        bool read;
    };
    // Both ends of the range are themselves allowed. Halving the minimum gives a value below it
    // only because the minimum is positive.
    for (const Case c : {Case{ground->maxScale.x, true}, Case{ground->maxScale.x + 1, false},
                         Case{ground->minScale.x, true}, Case{ground->minScale.x / 2, false}}) {
        SCOPED_TRACE(c.scaleX);
        EditorMap map;
        map.mapName = "Scaled";
        // Only x varies. A scale of 1 is allowed for every template, as the catalogue test checks,
        // so y cannot be the reason for a refusal.
        map.param.push_back(Prop(0, {4, 0}, 0, {c.scaleX, 1, 1}));
        const auto bytes = LevelFile::Write(map);
        // Writing succeeds even for a scale outside the range; the limit is applied when the bytes
        // are read.
        ASSERT_TRUE(bytes);
        const auto read = LevelFile::Read(bytes.value(), data->levelValueLimits);
        EXPECT_EQ(static_cast<bool>(read), c.read);
        // Without the templates' ranges the default allows both.
        EXPECT_TRUE(LevelFile::Read(bytes.value()));
    }
}

}  // namespace
}  // namespace crashlab::testing
