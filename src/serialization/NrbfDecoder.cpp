#include "serialization/NrbfDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "serialization/NrbfUtf8.h"

namespace crashlab::nrbf {

struct GraphAccess {
    static std::pmr::vector<Object>& Objects(Graph& graph) { return graph.objects_; }
    static IdIndex& Index(Graph& graph) { return graph.index_; }
};

namespace {

std::string Hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// An object whose value slots are still being read, in the explicit work stack.
struct Frame {
    size_t object = 0;  // index into the graph's objects
    size_t count = 0;   // slots the object has
    // ArraySingleString admits only strings, references and nulls.
    bool stringsOnly = false;
    // The member types of a class that has them, else null (arrays of raw primitives never get
    // a frame). It points into the class's own type list, which stays put when the list of
    // classes grows.
    const MemberType* types = nullptr;
    size_t filled = 0;  // slots read so far
};

class Decoder {
  public:
    Decoder(std::span<const uint8_t> bytes, const Limits& limits)
        : bytes_(bytes), limits_(limits), graph_(ExpectedObjects(), ExpectedSlots()) {}

    Result<Graph> Run() {
        if (bytes_.size() > limits_.maxStreamBytes)
            return Error{0, "stream of " + std::to_string(bytes_.size()) +
                                " bytes exceeds the cap of " +
                                std::to_string(limits_.maxStreamBytes)};
        if (!ReadHeader() || !ReadRecords() || !Resolve()) return *error_;
        graph_.decodedLength = pos_;
        return std::move(graph_);
    }

  private:
    // The graph's block starts with room for what a stream of this size typically holds, so
    // that it rarely grows: an object record takes at least 5 bytes, a typical one 20 to 40, a
    // value slot 1 to 9. A level of 500 props and a picture fits the first block, at about ten
    // times its size. The caps keep the first block of a large stream at a few MiB.
    size_t ExpectedObjects() const {
        constexpr size_t kMaxExpected = size_t{1} << 14;
        return std::min({bytes_.size() / 32, limits_.maxRecords, kMaxExpected});
    }
    size_t ExpectedSlots() const {
        constexpr size_t kMaxExpected = size_t{1} << 16;
        return std::min({bytes_.size() / 12, limits_.maxValueSlots, kMaxExpected});
    }

    // ---- failure -------------------------------------------------------------------------

    bool Fail(size_t offset, std::string message) {
        if (!error_) error_ = Error{offset, std::move(message)};
        return false;
    }
    bool Truncated(std::string_view what) {
        return Fail(pos_, "stream ends inside " + std::string(what));
    }

    // ---- bytes ---------------------------------------------------------------------------

    size_t Remaining() const { return bytes_.size() - pos_; }

    bool Bytes(size_t count, std::string_view what, const uint8_t*& out) {
        if (Remaining() < count) return Truncated(what);
        out = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }

    template <class T>
    bool Little(T& out, std::string_view what) {
        const uint8_t* p;
        if (!Bytes(sizeof(T), what, p)) return false;
        std::make_unsigned_t<T> value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
        out = static_cast<T>(value);
        return true;
    }

    bool Byte(uint8_t& out, std::string_view what) { return Little(out, what); }
    bool Int32(int32_t& out, std::string_view what) { return Little(out, what); }

    // A count or length field: an Int32 that must not be negative.
    bool Count(int32_t& out, std::string_view what) {
        const size_t at = pos_;
        if (!Int32(out, what)) return false;
        if (out < 0)
            return Fail(at, std::string(what) + " is negative (" + std::to_string(out) + ")");
        return true;
    }

    // LengthPrefixedString: a 7-bit encoded length (1 to 5 bytes, at most 2^31 - 1), then UTF-8.
    bool String(std::string& out, std::string_view what) {
        const size_t start = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            if (Remaining() == 0) return Truncated("the length of " + std::string(what));
            const uint8_t part = bytes_[pos_++];
            if (i == 4) {
                if (part > 0x07)
                    return Fail(start, "length of " + std::string(what) + " does not fit 31 bits");
                length |= static_cast<uint32_t>(part) << 28;
                break;
            }
            length |= static_cast<uint32_t>(part & 0x7F) << (7 * i);
            if (!(part & 0x80)) break;
        }
        if (length > limits_.maxStringBytes)
            return Fail(start, std::string(what) + " of " + std::to_string(length) +
                                   " bytes exceeds the cap of " +
                                   std::to_string(limits_.maxStringBytes));
        const size_t textAt = pos_;
        const uint8_t* p;
        if (!Bytes(length, what, p)) return false;
        std::string_view text(reinterpret_cast<const char*>(p), length);
        if (!IsValidUtf8(text)) return Fail(textAt, std::string(what) + " is not valid UTF-8");
        out.assign(text);
        return true;
    }

    // ---- primitive values ----------------------------------------------------------------

    bool Read(bool& out) {
        uint8_t value;
        if (!Byte(value, "a Boolean")) return false;
        out = value != 0;
        return true;
    }
    bool Read(uint8_t& out) { return Little(out, "a Byte"); }
    bool Read(int8_t& out) { return Little(out, "an SByte"); }
    bool Read(int16_t& out) { return Little(out, "an Int16"); }
    bool Read(uint16_t& out) { return Little(out, "a UInt16"); }
    bool Read(int32_t& out) { return Little(out, "an Int32"); }
    bool Read(uint32_t& out) { return Little(out, "a UInt32"); }
    bool Read(int64_t& out) { return Little(out, "an Int64"); }
    bool Read(uint64_t& out) { return Little(out, "a UInt64"); }
    bool Read(float& out) {
        uint32_t bits;
        if (!Little(bits, "a Single")) return false;
        out = std::bit_cast<float>(bits);
        return true;
    }
    bool Read(double& out) {
        uint64_t bits;
        if (!Little(bits, "a Double")) return false;
        out = std::bit_cast<double>(bits);
        return true;
    }
    bool Read(TimeSpan& out) { return Little(out.ticks, "a TimeSpan"); }
    bool Read(DateTime& out) {
        const size_t at = pos_;
        if (!Little(out.raw, "a DateTime")) return false;
        if (!IsWellFormed(out))
            return Fail(
                at, "DateTime ticks " + std::to_string(out.Ticks()) + " lie past the year 9999");
        return true;
    }
    bool Read(Char& out) {
        const size_t at = pos_;
        uint8_t lead;
        if (!Byte(lead, "a Char")) return false;
        const size_t length = Utf8SequenceLength(lead);
        if (length == 0) return Fail(at, "Char starts with the invalid UTF-8 byte " + Hex(lead));
        pos_ = at;
        const uint8_t* p;
        if (!Bytes(length, "a Char", p)) return false;
        if (!DecodeUtf8Scalar(std::string_view(reinterpret_cast<const char*>(p), length),
                              out.codePoint))
            return Fail(at, "Char is not valid UTF-8");
        return true;
    }
    bool Read(Decimal& out) {
        const size_t at = pos_;
        if (!String(out.text, "a Decimal")) return false;
        if (!IsWellFormed(out))
            return Fail(at, "Decimal text \"" + out.text + "\" is not a number");
        return true;
    }
    bool Read(std::string& out) { return String(out, "a String value"); }

    // A primitive of `type` (not Null) without its own record type byte.
    bool ReadPrimitive(PrimitiveType type, Primitive& out) {
        switch (type) {
            case PrimitiveType::Boolean:
                out.emplace<bool>();
                break;
            case PrimitiveType::Byte:
                out.emplace<uint8_t>();
                break;
            case PrimitiveType::Char:
                out.emplace<Char>();
                break;
            case PrimitiveType::Decimal:
                out.emplace<Decimal>();
                break;
            case PrimitiveType::Double:
                out.emplace<double>();
                break;
            case PrimitiveType::Int16:
                out.emplace<int16_t>();
                break;
            case PrimitiveType::Int32:
                out.emplace<int32_t>();
                break;
            case PrimitiveType::Int64:
                out.emplace<int64_t>();
                break;
            case PrimitiveType::SByte:
                out.emplace<int8_t>();
                break;
            case PrimitiveType::Single:
                out.emplace<float>();
                break;
            case PrimitiveType::TimeSpan:
                out.emplace<TimeSpan>();
                break;
            case PrimitiveType::DateTime:
                out.emplace<DateTime>();
                break;
            case PrimitiveType::UInt16:
                out.emplace<uint16_t>();
                break;
            case PrimitiveType::UInt32:
                out.emplace<uint32_t>();
                break;
            case PrimitiveType::UInt64:
                out.emplace<uint64_t>();
                break;
            case PrimitiveType::String:
                out.emplace<std::string>();
                break;
            case PrimitiveType::Null:
                return Fail(pos_, "a Null primitive has no value");
        }
        return std::visit([this](auto& value) { return Read(value); }, out);
    }

    // A PrimitiveTypeEnumeration byte. Null and String are refused where a raw value follows
    // (`valueFollows`): Null would let elements cost no bytes at all.
    bool PrimitiveTypeByte(PrimitiveType& out, bool valueFollows, std::string_view what) {
        const size_t at = pos_;
        uint8_t wire;
        if (!Byte(wire, what)) return false;
        std::optional<PrimitiveType> type = PrimitiveTypeFromWire(wire);
        if (!type)
            return Fail(at, "unknown primitive type " + Hex(wire) + " in " + std::string(what));
        if (valueFollows && (*type == PrimitiveType::Null || *type == PrimitiveType::String))
            return Fail(at, std::string(Name(*type)) + " is not allowed as " + std::string(what));
        out = *type;
        return true;
    }

    // `count` raw elements of `type` (fixed-size types first check that their bytes are there).
    bool ReadPrimitiveElements(PrimitiveType type, size_t count, PrimitiveArray& out) {
        out = *EmptyPrimitiveArray(type);
        // A Decimal element is a string on the heap for two bytes of input: it costs a slot.
        if (type == PrimitiveType::Decimal && !CountSlots(pos_, count)) return false;
        if (std::optional<size_t> size = FixedWireSize(type)) {
            if (count > Remaining() / *size)
                return Fail(pos_, "array of " + std::to_string(count) + " " +
                                      std::string(Name(type)) + " needs more than the " +
                                      std::to_string(Remaining()) + " bytes that remain");
            if (auto* bytes = std::get_if<std::vector<uint8_t>>(&out)) {
                bytes->assign(bytes_.data() + pos_, bytes_.data() + pos_ + count);
                pos_ += count;
                return true;
            }
        }
        return std::visit(
            [&](auto& elements) {
                using Element = typename std::decay_t<decltype(elements)>::value_type;
                // The bytes are known to be present for fixed-size types, so this reserves no
                // more than the input already holds. A Char takes at least one byte, a Decimal
                // two, so their reservations stay within the input as well.
                const size_t fixed = FixedWireSize(type).value_or(0);
                elements.reserve(fixed                         ? count
                                 : type == PrimitiveType::Char ? std::min(count, Remaining())
                                                               : std::min(count, Remaining() / 2));
                for (size_t i = 0; i < count; ++i) {
                    Element element{};
                    if (!Read(element)) return false;
                    elements.push_back(element);
                }
                return true;
            },
            out);
    }

    // ---- structure -----------------------------------------------------------------------

    // These two run for every record and slot; their failures are kept out of line.
    bool CountRecord(size_t at) {
        if (++records_ > limits_.maxRecords) [[unlikely]]
            return TooMany(at, limits_.maxRecords, " records");
        return true;
    }

    bool CountSlots(size_t at, size_t count) {
        if (count > limits_.maxValueSlots - slots_) [[unlikely]]
            return TooMany(at, limits_.maxValueSlots, " value slots in the stream");
        slots_ += count;
        return true;
    }

    [[gnu::noinline]] bool TooMany(size_t at, size_t cap, const char* what) {
        return Fail(at, "more than " + std::to_string(cap) + what);
    }

    bool RecordTypeByte(RecordType& out) {
        const size_t at = pos_;
        uint8_t wire;
        if (!Byte(wire, "a record type (no MessageEnd)")) return false;
        std::optional<RecordType> type = RecordTypeFromWire(wire);
        if (!type) return Fail(at, "unknown record type " + Hex(wire));
        out = *type;
        return CountRecord(at);
    }

    bool ReadHeader() {
        RecordType type;
        if (!RecordTypeByte(type)) return false;
        if (type != RecordType::SerializedStreamHeader)
            return Fail(0, "stream starts with " + std::string(Name(type)) +
                               " instead of a SerializedStreamHeader");
        Header& header = graph_.header;
        if (!Int32(header.rootId, "the header") || !Int32(header.headerId, "the header"))
            return false;
        const size_t versionAt = pos_;
        if (!Int32(header.majorVersion, "the header") || !Int32(header.minorVersion, "the header"))
            return false;
        if (header.majorVersion != 1 || header.minorVersion != 0)
            return Fail(versionAt, "unsupported format version " +
                                       std::to_string(header.majorVersion) + "." +
                                       std::to_string(header.minorVersion));
        return true;
    }

    bool ReadLibrary() {
        Library library;
        const size_t at = pos_;
        if (!Int32(library.id, "a BinaryLibrary") || !String(library.name, "a library name"))
            return false;
        if (!libraryIds_.insert(library.id).second)
            return Fail(at, "library id " + std::to_string(library.id) + " is defined twice");
        graph_.libraries.push_back(std::move(library));
        return true;
    }

    bool LibraryDefined(int32_t id, size_t at) {
        if (libraryIds_.count(id)) return true;
        return Fail(at, "library id " + std::to_string(id) +
                            " is not defined by an earlier BinaryLibrary record");
    }

    bool TypeInfo(MemberType& type, std::string_view what) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveTypeByte(type.primitiveType, true, what);
            case BinaryType::SystemClass:
                return String(type.className, "a class name");
            case BinaryType::Class: {
                if (!String(type.className, "a class name")) return false;
                const size_t at = pos_;
                return Int32(type.libraryId, what) && LibraryDefined(type.libraryId, at);
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return true;
    }

    bool BinaryTypeByte(MemberType& type, std::string_view what) {
        const size_t at = pos_;
        uint8_t wire;
        if (!Byte(wire, what)) return false;
        std::optional<BinaryType> binary = BinaryTypeFromWire(wire);
        if (!binary)
            return Fail(at, "unknown binary type " + Hex(wire) + " in " + std::string(what));
        type.binaryType = *binary;
        return true;
    }

    bool NewObjectId(int32_t id, size_t at) {
        if (id == 0) return Fail(at, "object id 0 is reserved for \"no object\"");
        if (ids_.Contains(id))
            return Fail(at, "object id " + std::to_string(id) + " is used twice");
        return true;
    }

    template <class Body>
    size_t AddObject(int32_t id, size_t offset, Body&& body, bool topLevel) {
        // The list grows by half, never past the cap on records, which each object needs one of.
        if (objects_.size() == objects_.capacity())
            objects_.reserve(std::min(
                std::max(objects_.capacity() + objects_.capacity() / 2, objects_.size() + 16),
                std::max(limits_.maxRecords, objects_.size() + 1)));
        ids_.InsertNew(id, objects_.size());  // NewObjectId saw that the id is free
        Object& object = objects_.emplace_back();
        object.id = id;
        object.offset = offset;
        object.body.emplace<std::decay_t<Body>>(std::forward<Body>(body));
        if (topLevel) ++topLevelObjects_;
        return objects_.size() - 1;
    }

    // Whether `name` is among `names`. Short lists are searched; from the 32nd name on, a set of
    // copies (filled once, then with each new name) keeps a long list linear.
    static bool IsDuplicate(const std::vector<std::string>& names, const std::string& name,
                            std::unordered_set<std::string>& seen) {
        constexpr size_t kSearched = 32;
        if (names.size() < kSearched) {
            for (const std::string& other : names)
                if (other == name) return true;
            return false;
        }
        if (seen.empty()) seen.insert(names.begin(), names.end());
        return !seen.insert(name).second;
    }

    // The four class records that carry metadata.
    bool ReadClass(RecordType type, size_t at, bool topLevel, std::optional<Frame>& frame,
                   int32_t& id) {
        ClassMetadata metadata;
        const size_t idAt = pos_;
        if (!Int32(id, "a class record") || !NewObjectId(id, idAt)) return false;
        if (!String(metadata.name, "a class name")) return false;
        int32_t memberCount;
        if (!Count(memberCount, "the member count")) return false;
        std::unordered_set<std::string> seen;  // only for long member lists
        for (int32_t i = 0; i < memberCount; ++i) {
            const size_t nameAt = pos_;
            if (++members_ > limits_.maxMembers) [[unlikely]]
                return TooMany(nameAt, limits_.maxMembers, " class members in the stream");
            std::string member;
            if (!String(member, "a member name")) return false;
            if (IsDuplicate(metadata.memberNames, member, seen))
                return Fail(nameAt, "member \"" + member + "\" of class \"" + metadata.name +
                                        "\" is named twice");
            metadata.memberNames.push_back(std::move(member));
        }
        const bool typed = type == RecordType::ClassWithMembersAndTypes ||
                           type == RecordType::SystemClassWithMembersAndTypes;
        if (typed) {
            std::vector<MemberType> types;
            for (int32_t i = 0; i < memberCount; ++i) {
                types.emplace_back();
                if (!BinaryTypeByte(types.back(), "member type information")) return false;
            }
            for (MemberType& member : types)
                if (!TypeInfo(member, "member type information")) return false;
            metadata.memberTypes = std::move(types);
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            const size_t libraryAt = pos_;
            int32_t library;
            if (!Int32(library, "a class record") || !LibraryDefined(library, libraryAt))
                return false;
            metadata.libraryId = library;
        }
        metadata.metadataId = id;
        const size_t count = metadata.memberNames.size();
        graph_.classes.push_back(std::move(metadata));
        const size_t object =
            AddObject(id, at, ClassValue{graph_.classes.size() - 1, NewValues(count)}, topLevel);
        if (count) frame = Frame{object, count, false, MemberTypes(graph_.classes.back())};
        return true;
    }

    static const MemberType* MemberTypes(const ClassMetadata& metadata) {
        return metadata.memberTypes ? metadata.memberTypes->data() : nullptr;
    }

    bool ReadClassWithId(size_t at, bool topLevel, std::optional<Frame>& frame, int32_t& id) {
        const size_t idAt = pos_;
        int32_t metadataId;
        if (!Int32(id, "a ClassWithId record") || !NewObjectId(id, idAt)) return false;
        const size_t metadataAt = pos_;
        if (!Int32(metadataId, "a ClassWithId record")) return false;
        // Most ClassWithId records of a stream name the same few carriers; the last is kept.
        const ClassValue* source = nullptr;
        if (metadataId == lastCarrier_.first && lastCarrier_.second < objects_.size()) {
            source = objects_[lastCarrier_.second].AsClass();
        } else if (const size_t* found = ids_.Find(metadataId)) {
            source = objects_[*found].AsClass();
            if (source) lastCarrier_ = {metadataId, *found};
        }
        if (!source)
            return Fail(metadataAt, "ClassWithId names metadata id " + std::to_string(metadataId) +
                                        ", which no earlier class record carries");
        const size_t classIndex = source->classIndex;
        const ClassMetadata& metadata = graph_.classes[classIndex];
        const size_t count = metadata.memberNames.size();
        const size_t object = AddObject(id, at, ClassValue{classIndex, NewValues(count)}, topLevel);
        if (count) frame = Frame{object, count, false, MemberTypes(metadata)};
        return true;
    }

    // An empty slot list with room for `count` values. A class's member count is bounded by the
    // member names already read, an array's length only by one slot per byte that remains (every
    // element but a null run takes at least one). Reservations together stay within the cap on
    // value slots, so records that reserve and never fill cannot claim more than filled ones.
    Values NewValues(size_t count) {
        const size_t reserved = std::min({count, Remaining(), reservable_});
        reservable_ -= reserved;
        return graph_.NewValues(reserved);
    }

    // Puts `values` in place of `slots` with its allocator: an assignment would keep the
    // allocator of `slots` (the ordinary heap) and copy the values over.
    static void Adopt(Values& slots, Values&& values) {
        std::destroy_at(&slots);
        std::construct_at(&slots, std::move(values));
    }

    bool ArrayLength(size_t at, size_t length) {
        if (length > limits_.maxArrayLength)
            return Fail(at, "array of " + std::to_string(length) + " elements exceeds the cap of " +
                                std::to_string(limits_.maxArrayLength));
        return true;
    }

    bool ReadArraySingle(RecordType type, size_t at, bool topLevel, std::optional<Frame>& frame,
                         int32_t& id) {
        const size_t idAt = pos_;
        int32_t length;
        if (!Int32(id, "an array record") || !NewObjectId(id, idAt)) return false;
        const size_t lengthAt = pos_;
        if (!Count(length, "an array length") || !ArrayLength(lengthAt, length)) return false;
        ArrayValue array;
        array.record = type;
        array.lengths = {length};
        if (type == RecordType::ArraySinglePrimitive) {
            PrimitiveType element;
            if (!PrimitiveTypeByte(element, true, "the element type of an ArraySinglePrimitive"))
                return false;
            array.elementType = MemberType::OfPrimitive(element);
            if (!ReadPrimitiveElements(element, length, array.primitives)) return false;
            AddObject(id, at, std::move(array), topLevel);
            return true;
        }
        array.elementType =
            type == RecordType::ArraySingleString ? MemberType::OfString() : MemberType::OfObject();
        Adopt(array.items, NewValues(static_cast<size_t>(length)));
        const size_t object = AddObject(id, at, std::move(array), topLevel);
        if (length)
            frame =
                Frame{object, static_cast<size_t>(length), type == RecordType::ArraySingleString};
        return true;
    }

    bool ReadBinaryArray(size_t at, bool topLevel, std::optional<Frame>& frame, int32_t& id) {
        const size_t idAt = pos_;
        if (!Int32(id, "a BinaryArray") || !NewObjectId(id, idAt)) return false;
        ArrayValue array;
        array.record = RecordType::BinaryArray;
        const size_t shapeAt = pos_;
        uint8_t shapeWire;
        if (!Byte(shapeWire, "a BinaryArray")) return false;
        std::optional<ArrayShape> shape = ArrayShapeFromWire(shapeWire);
        if (!shape) return Fail(shapeAt, "unknown BinaryArray type " + Hex(shapeWire));
        array.shape = *shape;
        const size_t rankAt = pos_;
        int32_t rank;
        if (!Count(rank, "the rank of a BinaryArray")) return false;
        if (rank == 0 || static_cast<size_t>(rank) > limits_.maxRank)
            return Fail(rankAt, "BinaryArray rank " + std::to_string(rank) + " is outside 1.." +
                                    std::to_string(limits_.maxRank));
        const bool singleDimension =
            *shape != ArrayShape::Rectangular && *shape != ArrayShape::RectangularOffset;
        if (singleDimension && rank != 1)
            return Fail(rankAt, std::string(Name(*shape)) + " BinaryArray has rank " +
                                    std::to_string(rank) + " instead of 1");
        size_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            const size_t lengthAt = pos_;
            int32_t length;
            if (!Count(length, "a BinaryArray length")) return false;
            array.lengths.push_back(length);
            // Checked before multiplying, so the product cannot overflow.
            const auto dimension = static_cast<size_t>(length);
            if (dimension != 0 && total > limits_.maxArrayLength / dimension)
                return Fail(lengthAt, "BinaryArray of more than " +
                                          std::to_string(limits_.maxArrayLength) + " elements");
            total *= dimension;
        }
        if (HasLowerBounds(*shape)) {
            for (int32_t i = 0; i < rank; ++i) {
                int32_t bound;
                if (!Int32(bound, "a BinaryArray lower bound")) return false;
                array.lowerBounds.push_back(bound);
            }
        }
        if (!BinaryTypeByte(array.elementType, "a BinaryArray element type") ||
            !TypeInfo(array.elementType, "a BinaryArray element type"))
            return false;
        if (array.HasPrimitiveItems()) {
            if (!ReadPrimitiveElements(array.elementType.primitiveType, total, array.primitives))
                return false;
            AddObject(id, at, std::move(array), topLevel);
            return true;
        }
        Adopt(array.items, NewValues(total));
        const size_t object = AddObject(id, at, std::move(array), topLevel);
        if (total) frame = Frame{object, total, false};
        return true;
    }

    bool ReadString(size_t at, bool topLevel, int32_t& id) {
        const size_t idAt = pos_;
        StringValue value;
        if (!Int32(id, "a BinaryObjectString") || !NewObjectId(id, idAt) ||
            !String(value.text, "a string value"))
            return false;
        AddObject(id, at, std::move(value), topLevel);
        return true;
    }

    // Any record that defines an object. False with `handled` false for other record types.
    bool ReadObjectRecord(RecordType type, size_t at, bool topLevel, std::optional<Frame>& frame,
                          int32_t& id, bool& handled) {
        handled = true;
        switch (type) {
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembers:
                return ReadClass(type, at, topLevel, frame, id);
            case RecordType::ClassWithId:
                return ReadClassWithId(at, topLevel, frame, id);
            case RecordType::BinaryObjectString:
                return ReadString(at, topLevel, id);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadArraySingle(type, at, topLevel, frame, id);
            case RecordType::BinaryArray:
                return ReadBinaryArray(at, topLevel, frame, id);
            default:
                handled = false;
                return false;
        }
    }

    Values& Slots(const Frame& frame) {
        ObjectBody& body = objects_[frame.object].body;
        if (auto* value = std::get_if<ClassValue>(&body)) return value->members;
        return std::get<ArrayValue>(body).items;
    }

    template <class T>
    bool Raw(Values& slots) {
        T value;
        if (!Read(value)) return false;
        slots.emplace_back(std::in_place_type<Primitive>, std::in_place_type<T>, value);
        return true;
    }
    bool RawOther(PrimitiveType type, Values& slots) {
        auto& value = std::get<Primitive>(slots.emplace_back(std::in_place_type<Primitive>));
        return ReadPrimitive(type, value);
    }

    // Room for `more` slots. A list beyond its reservation grows by half, never past the slots
    // its object has, so a large array holds at most half as much again as it has read.
    static void Room(Values& slots, const Frame& frame, size_t more) {
        if (slots.size() + more <= slots.capacity()) return;
        slots.reserve(std::min(
            std::max(slots.capacity() + slots.capacity() / 2, slots.size() + more), frame.count));
    }

    // Fills the next slot(s) of the innermost frame from one record (or one raw primitive).
    bool ReadSlot() {
        Frame& frame = frames_.back();
        Values& slots = Slots(frame);
        Room(slots, frame, 1);
        const size_t at = pos_;
        // A raw primitive of the declared type, or else a record that describes itself.
        if (frame.types && frame.types[frame.filled].binaryType == BinaryType::Primitive) {
            if (!CountSlots(at, 1)) return false;
            const PrimitiveType primitive = frame.types[frame.filled].primitiveType;
            // The members of most classes: read in place, without a round through a temporary.
            const bool ok = primitive == PrimitiveType::Int32     ? Raw<int32_t>(slots)
                            : primitive == PrimitiveType::Single  ? Raw<float>(slots)
                            : primitive == PrimitiveType::Boolean ? Raw<bool>(slots)
                                                                  : RawOther(primitive, slots);
            if (!ok) return false;
            ++frame.filled;
            return true;
        }
        RecordType type;
        if (!RecordTypeByte(type)) return false;
        const auto refuse = [&] {
            return Fail(at, std::string(Name(type)) + " record inside the values of object " +
                                std::to_string(objects_[frame.object].id));
        };
        if (frame.stringsOnly && type != RecordType::BinaryObjectString &&
            type != RecordType::MemberReference && type != RecordType::ObjectNull &&
            type != RecordType::ObjectNullMultiple && type != RecordType::ObjectNullMultiple256 &&
            type != RecordType::BinaryLibrary)
            return refuse();
        switch (type) {
            case RecordType::BinaryLibrary:
                return ReadLibrary();  // fills no slot
            case RecordType::ObjectNull:
                if (!CountSlots(at, 1)) return false;
                slots.emplace_back(Null{});
                ++frame.filled;
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                size_t count;
                if (type == RecordType::ObjectNullMultiple256) {
                    uint8_t small;
                    if (!Byte(small, "an ObjectNullMultiple256")) return false;
                    count = small;
                } else {
                    int32_t large;
                    if (!Int32(large, "an ObjectNullMultiple")) return false;
                    if (large <= 0)
                        return Fail(at, "ObjectNullMultiple count " + std::to_string(large) +
                                            " is not positive");
                    count = static_cast<size_t>(large);
                }
                if (count > frame.count - frame.filled)
                    return Fail(at, "null run of " + std::to_string(count) + " overflows the " +
                                        std::to_string(frame.count - frame.filled) +
                                        " slots left in object " +
                                        std::to_string(objects_[frame.object].id));
                if (!CountSlots(at, count)) return false;
                Room(slots, frame, count);
                slots.insert(slots.end(), count, Value{Null{}});
                frame.filled += count;
                return true;
            }
            case RecordType::MemberReference: {
                int32_t id;
                if (!Int32(id, "a MemberReference") || !CountSlots(at, 1)) return false;
                references_.push_back({id, at});
                slots.emplace_back(Ref{id, false});
                ++frame.filled;
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitive;
                Primitive value;
                if (!PrimitiveTypeByte(primitive, true, "a MemberPrimitiveTyped") ||
                    !ReadPrimitive(primitive, value) || !CountSlots(at, 1))
                    return false;
                slots.emplace_back(std::move(value));
                ++frame.filled;
                return true;
            }
            default:
                break;
        }
        std::optional<Frame> child;
        int32_t id = 0;
        bool handled;
        if (!CountSlots(at, 1)) return false;
        if (!ReadObjectRecord(type, at, false, child, id, handled))
            return handled ? false : refuse();
        // The parent's slot is filled before the child's values are read: they follow next. The
        // child's record may have moved the objects, so its slots are looked up again.
        Slots(frame).emplace_back(Ref{id, true});
        ++frame.filled;
        if (child) frames_.push_back(*child);
        return true;
    }

    bool ReadStringValueWithCode(std::string& out, std::string_view what) {
        PrimitiveType type;
        const size_t at = pos_;
        if (!PrimitiveTypeByte(type, false, what)) return false;
        if (type != PrimitiveType::String)
            return Fail(at, std::string(what) + " is typed " + std::string(Name(type)) +
                                " instead of String");
        return String(out, what);
    }

    bool ReadValueWithCode(Value& out) {
        const size_t at = pos_;
        PrimitiveType type;
        if (!PrimitiveTypeByte(type, false, "a ValueWithCode") || !CountSlots(at, 1)) return false;
        if (type == PrimitiveType::Null) {
            out = Null{};
            return true;
        }
        Primitive value;
        if (!ReadPrimitive(type, value)) return false;
        out = std::move(value);
        return true;
    }

    bool ReadMethod(RecordType type, size_t at) {
        if (graph_.message) return Fail(at, "second method record in one stream");
        MethodMessage message;
        message.isReturn = type == RecordType::MethodReturn;
        message.position = topLevelObjects_;
        const size_t flagsAt = pos_;
        if (!Int32(message.flags, "the flags of a method record")) return false;
        namespace F = MessageFlag;
        const int32_t forbidden =
            message.isReturn ? F::MethodSignatureInArray | F::GenericMethod
                             : F::NoReturnValue | F::ReturnValueVoid | F::ReturnValueInline |
                                   F::ReturnValueInArray | F::ExceptionInArray;
        if (message.flags & forbidden)
            return Fail(flagsAt, "flags " + std::to_string(message.flags) + " are not allowed in " +
                                     std::string(Name(type)));
        if (!message.isReturn && (!ReadStringValueWithCode(message.methodName, "a method name") ||
                                  !ReadStringValueWithCode(message.typeName, "a type name")))
            return false;
        if (message.isReturn && (message.flags & F::ReturnValueInline)) {
            Value value;
            if (!ReadValueWithCode(value)) return false;
            message.returnValue = std::move(value);
        }
        if (message.flags & F::ContextInline) {
            std::string context;
            if (!ReadStringValueWithCode(context, "a call context")) return false;
            message.callContext = std::move(context);
        }
        if (message.flags & F::ArgsInline) {
            const size_t lengthAt = pos_;
            int32_t length;
            if (!Count(length, "the argument count") || !ArrayLength(lengthAt, length))
                return false;
            std::vector<Value> args;
            for (int32_t i = 0; i < length; ++i) {
                args.emplace_back();
                if (!ReadValueWithCode(args.back())) return false;
            }
            message.args = std::move(args);
        }
        graph_.message = std::move(message);
        return true;
    }

    bool ReadRecords() {
        for (;;) {
            if (!frames_.empty()) {
                if (frames_.back().filled == frames_.back().count) {
                    frames_.pop_back();
                    continue;
                }
                if (!ReadSlot()) return false;
                continue;
            }
            const size_t at = pos_;
            RecordType type;
            if (!RecordTypeByte(type)) return false;
            std::optional<Frame> child;
            int32_t id;
            bool handled;
            if (ReadObjectRecord(type, at, true, child, id, handled)) {
                if (child) frames_.push_back(*child);
                continue;
            }
            if (handled) return false;
            switch (type) {
                case RecordType::MessageEnd:
                    return true;
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary()) return false;
                    continue;
                case RecordType::MethodCall:
                case RecordType::MethodReturn:
                    if (!ReadMethod(type, at)) return false;
                    continue;
                default:
                    return Fail(at, std::string(Name(type)) + " record outside any object");
            }
        }
    }

    bool Resolve() {
        for (const auto& [id, at] : references_)
            if (!ids_.Contains(id))
                return Fail(at, "MemberReference to id " + std::to_string(id) +
                                    ", which no record defines");
        const int32_t root = graph_.header.rootId;
        if (root == 0 && graph_.message) return true;
        if (!ids_.Contains(root))
            return Fail(1, "root id " + std::to_string(root) + " names no object in the stream");
        return true;
    }

    std::span<const uint8_t> bytes_;
    const Limits& limits_;
    size_t pos_ = 0;
    std::optional<Error> error_;

    Graph graph_;
    std::pmr::vector<Object>& objects_ = GraphAccess::Objects(graph_);
    IdIndex& ids_ = GraphAccess::Index(graph_);  // id -> objects_
    std::unordered_set<int32_t> libraryIds_;
    std::vector<Frame> frames_;
    std::vector<std::pair<int32_t, size_t>> references_;  // id, offset of the MemberReference
    size_t records_ = 0;
    size_t slots_ = 0;
    size_t members_ = 0;
    std::pair<int32_t, size_t> lastCarrier_{0, SIZE_MAX};  // id, position of a class carrier
    size_t reservable_ = limits_.maxValueSlots;            // slots Values() may still reserve
    size_t topLevelObjects_ = 0;
};

}  // namespace

Result<Graph> Decode(std::span<const uint8_t> bytes, const Limits& limits) {
    return Decoder(bytes, limits).Run();
}

}  // namespace crashlab::nrbf
