/*
 * Turns prop kinds into names and back, tells which speed setting a kind takes, and looks up
 * whether two kinds may overlap. The functions keep no state; the enum's number serves both as the
 * index into the name table and as the source of the matrix row and column. IsOverlapIgnored
 * builds on MatrixEntry and turns its three-way answer into a yes or no.
 */
#include "editor/PropType.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"

namespace crashlab {

namespace {

// Entry i names the kind numbered i, so the order must follow the enum. PropTypeFromName compares
// exactly, case included, so "Plank" matches and "PLANK" does not.
constexpr std::array<std::string_view, 15> kNames = {
    "DOLL",         "GROUND",  "FAN",     "SAW",        "PISTON",
    "STEAM",        "BOXING",  "SPEEDUP", "BOUNCE",     "ARROW_TURRET",
    "BLADE_TURRET", "PEDULUM", "TNT",     "BRICK_WALL", "Plank"};

}  // namespace

std::string_view PropTypeName(PropType type) {
    const auto index = static_cast<size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<PropType> PropTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PropType>(i);
    return std::nullopt;
}

PropertyType PropertyTypeOf(PropType type) {
    switch (type) {
        case PropType::FAN:
        case PropType::SAW:
            return PropertyType::TwoDimensionSpeed;
        case PropType::PISTON:
            return PropertyType::OneDimensionSpeed;
        default:
            return PropertyType::Normal;
    }
}

IgnoreBool MatrixEntry(const std::vector<PropIgnoreArray>& matrix, PropType a, PropType b) {
    const int32_t low = std::min(static_cast<int32_t>(a), static_cast<int32_t>(b));
    const int32_t high = std::max(static_cast<int32_t>(a), static_cast<int32_t>(b));
    // Kinds past the table (Plank is 14) would give a negative column.
    if (low < 0 || high >= PROP_TABLE_SIZE) return IgnoreBool::None;
    // Columns run backwards from kind 13. FAN (2) with SAW (3) reads row 2, column 13 - 3 = 10, in
    // either argument order; FAN with itself reads column 11, the last of its row.
    const int32_t column = PROP_TABLE_SIZE - 1 - high;
    if (static_cast<size_t>(low) >= matrix.size()) return IgnoreBool::None;
    const auto& row = matrix[static_cast<size_t>(low)].ignoreBoolArrayWithName;
    if (static_cast<size_t>(column) >= row.size()) return IgnoreBool::None;
    return row[static_cast<size_t>(column)].isIgnore;
}

bool IsOverlapIgnored(const std::vector<PropIgnoreArray>& matrix, PropType a, PropType b) {
    const int32_t high = std::max(static_cast<int32_t>(a), static_cast<int32_t>(b));
    // MatrixEntry answers None both for a kind outside the table and for a missing cell. Testing
    // the range first keeps Plank from being logged as a matrix error.
    if (high >= PROP_TABLE_SIZE || std::min(static_cast<int32_t>(a), static_cast<int32_t>(b)) < 0)
        return false;  // outside the table: the overlap counts, and the matrix is not at fault
    switch (MatrixEntry(matrix, a, b)) {
        case IgnoreBool::True:
            return true;
        case IgnoreBool::False:
            return false;
        case IgnoreBool::None:
            break;
    }
    Log::Info("Lỗi Matrix Cmnr");
    return false;
}

}  // namespace crashlab
