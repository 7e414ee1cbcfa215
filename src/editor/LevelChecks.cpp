/*
 * Decides whether a decoded level is acceptable, in two stages that LevelFile::Load calls in
 * order. CheckGraph looks only at records, classes and references and stops at its first fault.
 * CheckValues works on the finished EditorMap and gathers its faults in one list, which a
 * ValueChecker fills through a reference. The offsets collected while mapping tie a value back to
 * its record in the stream. CheckPicture judges the picture from its leading bytes and returns
 * plain text, to which CheckValues adds the offset and a prefix.
 */
#include "editor/LevelChecks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "editor/LevelLayout.h"

namespace crashlab::LevelFile {

using namespace nrbf;

// LevelEditorManager::MaxFileBytes reads maxStreamBytes from here, so changing that cap also
// changes which files are opened at all.
nrbf::Limits DecoderLimits() {
    Limits limits;
    limits.maxStreamBytes = size_t{4} << 20;
    limits.maxRecords = size_t{1} << 15;
    limits.maxValueSlots = size_t{1} << 17;
    limits.maxMembers = size_t{1} << 14;
    limits.maxStringBytes = size_t{64} << 10;
    limits.maxArrayLength = size_t{1} << 20;
    return limits;
}

// Returns a reference into this object, so the limits must outlive the result. With an empty table
// even id 0 fails the size test (0 >= 0) and gets the default range.
const ScaleRange& ValueLimits::ScaleFor(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= scaleById.size()) return defaultScale;
    return scaleById[static_cast<size_t>(id)];
}

// ---- the graph -------------------------------------------------------------------------------

namespace {

// Words an object for a fault message. The class test comes first because it supplies a name;
// whatever is neither a class object nor a string is called an array.
std::string Kind(const Graph& graph, const Object& object) {
    if (const ClassMetadata* meta = graph.ClassOf(object)) return "'" + meta->name + "' object";
    return object.AsString() ? "string" : "array";
}

}  // namespace

// The cheap tests on the stream as a whole run first, and the reachability walk last, because it
// needs a root to start from.
std::optional<Error> CheckGraph(const Graph& graph) {
    if (graph.message)
        return Error{0, "graph: the stream holds a method " +
                            std::string(graph.message->isReturn ? "return" : "call") +
                            " record (after " + std::to_string(graph.message->position) +
                            " top-level records); a level has none"};
    const LevelLayout::Classes& known = LevelLayout::Declared();
    // Pointers to the declared names, so no string is copied for the comparison below.
    const std::array<const std::string*, 5> names = {&known.map.name, &known.list.name,
                                                     &known.prop.name, &known.vector2.name,
                                                     &known.vector3.name};
    // Every class record carries metadata, so checking the metadata checks every class record.
    for (const ClassMetadata& meta : graph.classes) {
        bool isKnown = false;
        for (const std::string* name : names) isKnown = isKnown || meta.name == *name;
        if (isKnown) continue;
        // The metadata id is looked up only to give the fault a position; offset 0 stands in when
        // no object has that id.
        const Object* carrier = graph.Find(meta.metadataId);
        return Error{carrier ? carrier->offset : 0,
                     "graph: unknown class '" + meta.name + "'; a level holds only its own five"};
    }
    // No library record at all is refused just like two or more.
    if (graph.libraries.size() != 1)
        return Error{0, "graph: " + std::to_string(graph.libraries.size()) +
                            " library records; a level has exactly one"};

    const std::span<const Object> objects = graph.Objects();
    const Object* root = graph.Root();
    if (!root) return Error{0, "graph: the stream has no root object"};
    // One flag per object, indexed like `objects`, so both passes and the final scan share it.
    std::vector<bool> reached(objects.size(), false);
    // Marks what `object` refers to; queues the newly reached in `pending` if given.
    const auto follow = [&](const Object& object, std::vector<size_t>* pending) {
        // Only class objects and arrays have slots that can hold references. A string gives
        // nullptr and leads nowhere.
        const Values* slots = object.AsClass()   ? &object.AsClass()->members
                              : object.AsArray() ? &object.AsArray()->items
                                                 : nullptr;
        if (!slots) return;
        for (const Value& slot : *slots) {
            const Ref* ref = AsRef(slot);
            if (!ref) continue;
            // The index is the distance from the start of `objects`, so the reference must resolve
            // to an element of that same span.
            const auto index = static_cast<size_t>(graph.Find(ref->id) - objects.data());
            // Skipping marked objects keeps an index from being queued twice, which is what ends
            // the walk when references form a cycle.
            if (reached[index]) continue;
            reached[index] = true;
            if (pending) pending->push_back(index);
        }
    };
    // Owners come before what they nest, and the references of a file as the game writes it
    // point forward, so one pass in stream order from the root usually reaches everything. It
    // marks only what is reachable; when it leaves something out, a walk from the root decides.
    const auto start = static_cast<size_t>(root - objects.data());
    // Example with the root at 0 and references 0 to 2, 2 to 1 and 1 to 3. The pass marks 2 at i =
    // 0, skips 1 while it is unmarked, and marks 1 at i = 2. By then i has passed 1, so 3 stays
    // unmarked and the walk below has to settle it.
    reached[start] = true;
    for (size_t i = start; i < objects.size(); ++i)
        if (reached[i]) follow(objects[i], nullptr);
    if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
        // The marks must be cleared first. `follow` queues only unmarked objects, so marks left
        // from the pass would hide objects whose own references were not followed yet.
        std::fill(reached.begin(), reached.end(), false);
        reached[start] = true;
        std::vector<size_t> pending = {start};
        // Takes the newest index first. The order does not affect the result, since only the final
        // set of marks is used.
        while (!pending.empty()) {
            const size_t next = pending.back();
            pending.pop_back();
            follow(objects[next], &pending);
        }
    }
    // Scans in stream order, so the fault names the earliest object left out.
    for (size_t i = 0; i < objects.size(); ++i)
        if (!reached[i])
            return Error{objects[i].offset, "graph: the " + Kind(graph, objects[i]) + " with id " +
                                                std::to_string(objects[i].id) +
                                                " is not reachable from the root"};
    return std::nullopt;
}

// ---- the values ------------------------------------------------------------------------------

namespace {

// Float as text for messages. std::to_chars without a precision writes the shortest text that
// reads back as the same float, whatever the locale: 0.1f becomes "0.1". That form stays well
// under 32 characters. NaN and the infinities get words of their own first.
std::string Number(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-infinity" : "infinity";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The member a value sits in, e.g. param[3].scale.Y; put into words only for a fault.
struct Name {
    // Both views borrow their text, so they must refer to something that outlives the Name; the
    // callers here pass string literals.
    std::string_view member;
    std::string_view axis;
    long prop = -1;  // index into param, or -1 for the document's own members

    // Gives a copy with the axis set, so one base name can serve all the axes of a vector.
    Name Axis(std::string_view a) const { return {member, a, prop}; }
    // Builds the string only when called. With prop -1, member "camPos" and axis "X" it gives
    // "camPos.X".
    std::string Text() const {
        std::string text = prop >= 0 ? "param[" + std::to_string(prop) + "]." : "";
        text += member;
        if (!axis.empty()) text += "." + std::string(axis);
        return text;
    }
};

// Runs the value rules and appends a line to `faults` for what breaks them, without stopping. It
// keeps references to the limits and the list, so both must outlive it. Range checks go through
// Finite first, so a NaN is reported once as not finite and does not reach a comparison.
class ValueChecker {
  public:
    ValueChecker(const ValueLimits& limits, std::vector<Error>& faults)
        : limits_(limits), faults_(faults) {}

    // False when the value is not a finite number, which is then a fault.
    bool Finite(size_t at, const Name& name, float value) {
        if (std::isfinite(value)) return true;
        Fault(at, "finite: " + name.Text() + " is " + Number(value) + ", not a finite number");
        return false;
    }

    // The axes are checked separately, so a position with both out of range yields two faults.
    void Position(size_t at, const Name& name, CustomVector2 v) {
        Coordinate(at, "position", name.Axis("X"), v.X);
        Coordinate(at, "position", name.Axis("Y"), v.Y);
    }

    // The vector holds the two edges of one direction: X is the low edge, Y the high one. Both
    // results are stored before they are combined, so a bad X does not stop Y from being checked.
    // The order is compared only when both edges passed. For example, 5 and -5 is a fault, while
    // equal edges are accepted.
    void Bounds(size_t at, const Name& name, CustomVector2 v, const char* low, const char* high) {
        const bool x = Coordinate(at, "bounds", name.Axis("X"), v.X);
        const bool y = Coordinate(at, "bounds", name.Axis("Y"), v.Y);
        if (x && y && v.X > v.Y)
            Fault(at, "bounds: " + name.Text() + " has its " + low + " edge " + Number(v.X) +
                          " beyond its " + high + " edge " + Number(v.Y));
    }

    // Zero is refused but the maximum itself is allowed, unlike coordinates, which may be zero or
    // negative.
    void View(size_t at, float size) {
        if (!Finite(at, {"camOrthor", {}}, size)) return;
        if (size <= 0 || size > limits_.maxCoordinate)
            Fault(at, "view: camOrthor " + Number(size) + " lies outside 0 (exclusive) to " +
                          Number(limits_.maxCoordinate));
    }

    // Sound settles the usual case without building any names. The slower part below visits the
    // members in their declared order, which fixes the order of the faults. baseScale only has to
    // be finite; the template's range applies to scale alone.
    void Prop(size_t at, long index, const EditorObjectParameter& p) {
        const ScaleRange& range = limits_.ScaleFor(p.id);
        if (Sound(p, range)) return;
        Position(at, {"pos", {}, index}, p.pos);
        Finite(at, {"angle", {}, index}, p.angle);
        const Name base{"baseScale", {}, index};
        Finite(at, base.Axis("X"), p.baseScale.X);
        Finite(at, base.Axis("Y"), p.baseScale.Y);
        Finite(at, base.Axis("Z"), p.baseScale.Z);
        const Name scale{"scale", {}, index};
        Scale(at, scale.Axis("X"), p.scale.X, range.min.X, range.max.X, p.id);
        Scale(at, scale.Axis("Y"), p.scale.Y, range.min.Y, range.max.Y, p.id);
        Scale(at, scale.Axis("Z"), p.scale.Z, range.min.Z, range.max.Z, p.id);
        // kNoSpeed is exempt from the range, so it must be tested before the limits.
        if (p.speed != EditorObjectParameter::kNoSpeed &&
            (p.speed < -limits_.maxSpeed || p.speed > limits_.maxSpeed))
            Fault(at, "speed: " + Name{"speed", {}, index}.Text() + " " + std::to_string(p.speed) +
                          " lies outside " + std::to_string(-limits_.maxSpeed) + " to " +
                          std::to_string(limits_.maxSpeed));
    }

    void Fault(size_t at, std::string message) { faults_.push_back({at, std::move(message)}); }

  private:
    // Whether a prop passes every check below, told at a glance (NaN fails every comparison);
    // only a prop that does not is looked at member by member.
    bool Sound(const EditorObjectParameter& p, const ScaleRange& range) const {
        // Must agree with Prop. If a condition were looser here, Prop would return early and the
        // fault would be lost; a stricter one only costs the slower pass.
        const float m = limits_.maxCoordinate;
        const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
        return std::fabs(p.pos.X) <= m && std::fabs(p.pos.Y) <= m && std::isfinite(p.angle) &&
               std::isfinite(p.baseScale.X) && std::isfinite(p.baseScale.Y) &&
               std::isfinite(p.baseScale.Z) && within(p.scale.X, range.min.X, range.max.X) &&
               within(p.scale.Y, range.min.Y, range.max.Y) &&
               within(p.scale.Z, range.min.Z, range.max.Z) &&
               (p.speed == EditorObjectParameter::kNoSpeed ||
                (p.speed >= -limits_.maxSpeed && p.speed <= limits_.maxSpeed));
    }

    // `check` is the rule name that opens the message. The limit is inclusive on both sides. A
    // false result means the fault is already recorded, so callers need not add another.
    bool Coordinate(size_t at, const char* check, const Name& name, float value) {
        if (!Finite(at, name, value)) return false;
        if (std::fabs(value) <= limits_.maxCoordinate) return true;
        Fault(at, std::string(check) + ": " + name.Text() + " " + Number(value) +
                      " lies outside -" + Number(limits_.maxCoordinate) + " to " +
                      Number(limits_.maxCoordinate));
        return false;
    }

    // Both ends of the range are allowed, and the message names the prop id because the range
    // depends on it.
    void Scale(size_t at, const Name& name, float value, float min, float max, int32_t id) {
        if (!Finite(at, name, value)) return;
        if (value >= min && value <= max) return;
        Fault(at, "scale: " + name.Text() + " " + Number(value) + " lies outside " + Number(min) +
                      " to " + Number(max) + ", the range of prop id " + std::to_string(id));
    }

    const ValueLimits& limits_;
    std::vector<Error>& faults_;
};

// Needs four readable bytes from `at`; the caller checks the length. The casts come before the
// shifts because a byte is otherwise promoted to int, where a value of 0x80 or more shifted by 24
// would reach the sign bit. The bytes 00 00 04 00 give 1024.
uint32_t BigEndian(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Bit depths the PNG format allows for each colour type (greyscale, -, RGB, palette, grey and
// alpha, -, RGBA).
bool ValidDepth(uint8_t colourType, uint8_t depth) {
    // The pair is what counts: depth 16 passes for greyscale but not for a palette, and colour
    // types 1 and 5 fail at any depth.
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

}  // namespace

// No bytes at all means no picture, which is accepted. The length test must come before the reads
// at fixed positions: 8 signature bytes, 4 of length, 4 of type, 13 of header and 4 of CRC make
// 33, so the highest index read below, 28, exists.
std::optional<std::string> CheckPicture(std::span<const uint8_t> bytes, size_t maxBytes,
                                        uint32_t maxSide) {
    if (bytes.empty()) return std::nullopt;
    if (bytes.size() > maxBytes)
        return "a picture of " + std::to_string(bytes.size()) + " bytes; at most " +
               std::to_string(maxBytes) + " are allowed";
    static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                          '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk: length 13, type, 13 bytes of header, a CRC.
    if (bytes.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::string("not a PNG picture: its first bytes are not the PNG signature");
    // The chunk starts right after the signature, so its length is at 8 and its type at 12. The
    // header fields then begin at 16.
    if (BigEndian(bytes, 8) != 13 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR")
        return std::string("not a PNG picture: it does not begin with its IHDR header");
    // Width fills bytes 16 to 19 and height 20 to 23, followed by one byte each for depth and
    // colour type.
    const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
    const uint8_t depth = bytes[24], colourType = bytes[25];
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; at most " + std::to_string(maxSide) + " x " + std::to_string(maxSide) +
               " are allowed";
    // Bytes 26 and 27 are the compression and filter methods, for which PNG defines only 0. Byte
    // 28 is the interlace method, 0 or 1.
    if (!ValidDepth(colourType, depth) || bytes[26] != 0 || bytes[27] != 0 || bytes[28] > 1)
        return std::string("not a PNG picture: its header names no valid pixel format");
    return std::nullopt;
}

// Props come first, then the map's own members, so a caller that takes only the front of the list
// gets a prop fault before a map fault.
std::vector<Error> CheckValues(const EditorMap& map, const Offsets& where,
                               const ValueLimits& limits) {
    std::vector<Error> faults;
    ValueChecker check(limits, faults);
    const size_t at = where.map;
    // where.props runs parallel to map.param. A prop without an entry there is reported at the
    // map's offset.
    for (size_t i = 0; i < map.param.size(); ++i)
        check.Prop(i < where.props.size() ? where.props[i] : at, static_cast<long>(i),
                   map.param[i]);
    check.Position(at, {"dollPostion", {}}, map.dollPostion);
    check.Position(at, {"camPos", {}}, map.camPos);
    check.View(at, map.camOrthor);
    check.Bounds(at, {"boundX", {}}, map.boundX, "left", "right");
    check.Bounds(at, {"boundY", {}}, map.boundY, "bottom", "top");
    // The picture has its own offset because its bytes lie in a separate record from the map.
    if (auto problem = CheckPicture(map.image, limits.maxImageBytes, limits.maxImageSide))
        check.Fault(where.image, "image: " + *problem);
    return faults;
}

}  // namespace crashlab::LevelFile
