#pragma once
// The kinds of editor props and which pairs of kinds may overlap in the editor. The numbers are
// stored nowhere but in content (the overlap matrix and the editor prop templates name kinds by
// their names), yet they pick the matrix cell, so they never change.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace crashlab {

enum class PropType : int32_t {
    DOLL = 0,
    GROUND,
    FAN,
    SAW,
    PISTON,
    STEAM,
    BOXING,
    SPEEDUP,
    BOUNCE,
    ARROW_TURRET,
    BLADE_TURRET,
    PEDULUM,
    TNT,
    BRICK_WALL,
    Plank,
};

// Which edits an editor object allows.
enum class ObjectType : int32_t { onlyMove = 0, moveAndRot, moveAndScale, all };
// How a resize handle scales: one axis, or both together.
enum class ScaleType : int32_t { normal = 0, keepAspect };
// The speed a kind takes from the editor's slider: none, a signed speed (fans and saws spin
// either way) or a magnitude (pistons).
enum class PropertyType : int32_t { Normal = 0, TwoDimensionSpeed, OneDimensionSpeed };

enum class IgnoreBool : int32_t { True = 0, False, None };

struct IgnoreBoolWithName {
    PropType type = PropType::DOLL;
    IgnoreBool isIgnore = IgnoreBool::None;
};

// One row of the overlap matrix: the row of kind `type` holds the columns of the kinds from the
// last one down to `type` itself.
struct PropIgnoreArray {
    PropType type = PropType::DOLL;
    std::vector<IgnoreBoolWithName> ignoreBoolArrayWithName;
};

inline constexpr int32_t PROP_TABLE_SIZE = 14;

// The name of a kind as level files and content write it ("SAW", "Plank"), and back.
std::string_view PropTypeName(PropType type);
std::optional<PropType> PropTypeFromName(std::string_view name);

PropertyType PropertyTypeOf(PropType type);

// The matrix cell of kinds a and b: row min(a, b), column 13 - max(a, b). A kind outside the
// table (Plank) or a row or column the content does not have reads as None.
IgnoreBool MatrixEntry(const std::vector<PropIgnoreArray>& matrix, PropType a, PropType b);

// Whether an overlap of kinds a and b is allowed. Only a True cell allows it; False, None (logged
// as a broken matrix) and kinds outside the table count as an overlap the editor warns about.
bool IsOverlapIgnored(const std::vector<PropIgnoreArray>& matrix, PropType a, PropType b);

}  // namespace crashlab
