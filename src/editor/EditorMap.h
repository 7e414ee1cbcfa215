#pragma once
// The level document: what the editor builds, what a .lvl file stores and what travels through
// the online catalogue byte for byte.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "editor/CustomVector.h"

namespace crashlab {

class Level;

// A .NET DateTime as stored in level files: 100 ns ticks since 0001-01-01 and a kind.
struct LevelTime {
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
    int64_t ticks = 0;
    Kind kind = Kind::Unspecified;
    bool operator==(const LevelTime&) const = default;

    // The current local time, as a saved level records it.
    static LevelTime NowLocal();
};

// One placed prop.
struct EditorObjectParameter {
    // Speed of a prop that has no adjustable speed.
    static constexpr int32_t kNoSpeed = std::numeric_limits<int32_t>::min();

    int32_t id = 0;                    // index into the editor prop catalogue
    std::string objectName;            // the prop kind's name, e.g. "SAW"; informational
    CustomVector2 pos;                 // position in the map frame
    float angle = 0;                   // degrees about the view axis, 0 <= angle < 360
    CustomVector3 baseScale{1, 1, 1};  // the template's base scale; informational
    CustomVector3 scale{1, 1, 1};
    bool isStaticObject = false;
    int32_t speed = kNoSpeed;

    bool operator==(const EditorObjectParameter&) const = default;
};

class EditorMap {
  public:
    EditorMap() = default;
    explicit EditorMap(std::string name) : mapName(std::move(name)) {}

    LevelTime time;  // local time of the last save; the zero date for a new level
    std::string mapName;
    std::vector<EditorObjectParameter> param;  // placed props in placement order
    CustomVector2 dollPostion{0, 0};
    CustomVector2 camPos{0, 0};
    float camOrthor = 50;
    CustomVector2 boundX{-100, 100};  // X = left, Y = right, relative to the doll
    CustomVector2 boundY{-100, 100};  // X = bottom, Y = top
    std::vector<uint8_t> image;       // PNG thumbnail, 400 x 400
    bool isInvalid = true;            // true means playable
    bool canUpload = true;

    // Replaces the edited members and stamps the current local time; canUpload is untouched.
    void Update(std::string mapName, std::vector<EditorObjectParameter> param,
                CustomVector2 dollPostion, CustomVector2 camPos, float camOrthor,
                CustomVector2 boundX, CustomVector2 boundY, std::vector<uint8_t> image,
                bool isInvalid);

    // Builds the playable level at the world origin, the doll's start shifted there; props whose
    // catalogue id the editor data does not have are skipped with a warning. Null without the
    // editor data. Defined by the editor's play library (crashlab_editor_play).
    Level* Load() const;

    bool operator==(const EditorMap&) const = default;
};

}  // namespace crashlab
