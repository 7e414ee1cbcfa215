#include "serialization/NrbfEncoder.h"

#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "serialization/NrbfUtf8.h"
#include "serialization/NrbfWriter.h"

namespace crashlab::nrbf {
namespace {

// The largest rank a reader accepts (.NET's own maximum).
constexpr size_t kMaxRank = 32;

std::string Id(int32_t id) {
    return "object " + std::to_string(id);
}

class Encoder {
  public:
    explicit Encoder(const Graph& graph) : graph_(graph) {}

    Result<std::vector<uint8_t>> Run() {
        if (!CheckNesting() || !WriteAll()) return *error_;
        return out_.Take();
    }

  private:
    // ---- failure -------------------------------------------------------------------------

    bool Fail(std::string message) {
        if (!error_) error_ = Error{out_.size(), std::move(message)};
        return false;
    }

    // ---- bytes ---------------------------------------------------------------------------

    template <class T>
    void Little(T value) {
        out_.Little(value);
    }
    void Byte(uint8_t value) { out_.Byte(value); }
    void Int32(int32_t value) { out_.Int32(value); }
    void Record(RecordType type) { out_.Record(type); }

    bool String(std::string_view text, std::string_view what) {
        if (out_.String(text)) return true;
        return Fail(std::string(what) + (text.size() > 0x7FFFFFFF ? " is longer than 2^31 - 1 bytes"
                                                                  : " is not valid UTF-8"));
    }

    // ---- primitive values ----------------------------------------------------------------

    bool Write(bool value) {
        Byte(value ? 1 : 0);
        return true;
    }
    bool Write(uint8_t value) {
        Little(value);
        return true;
    }
    bool Write(int8_t value) {
        Little(value);
        return true;
    }
    bool Write(int16_t value) {
        Little(value);
        return true;
    }
    bool Write(uint16_t value) {
        Little(value);
        return true;
    }
    bool Write(int32_t value) {
        Little(value);
        return true;
    }
    bool Write(uint32_t value) {
        Little(value);
        return true;
    }
    bool Write(int64_t value) {
        Little(value);
        return true;
    }
    bool Write(uint64_t value) {
        Little(value);
        return true;
    }
    bool Write(float value) {
        Little(std::bit_cast<uint32_t>(value));
        return true;
    }
    bool Write(double value) {
        Little(std::bit_cast<uint64_t>(value));
        return true;
    }
    bool Write(TimeSpan value) {
        Little(value.ticks);
        return true;
    }
    bool Write(DateTime value) {
        if (!IsWellFormed(value))
            return Fail("DateTime ticks " + std::to_string(value.Ticks()) +
                        " lie past the year 9999");
        Little(value.raw);
        return true;
    }
    bool Write(Char value) {
        std::string bytes;
        if (!AppendUtf8(bytes, value.codePoint))
            return Fail("Char " + std::to_string(static_cast<uint32_t>(value.codePoint)) +
                        " is not a Unicode scalar value");
        out_.Raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    }
    bool Write(const Decimal& value) {
        if (!IsWellFormed(value))
            return Fail("Decimal text \"" + value.text + "\" is not a number");
        return String(value.text, "a Decimal");
    }
    bool Write(const std::string& value) { return String(value, "a String value"); }

    bool WritePrimitive(const Primitive& value) {
        return std::visit([this](const auto& v) { return Write(v); }, value);
    }

    bool WriteElements(const PrimitiveArray& values) {
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&values)) {
            out_.Raw(bytes->data(), bytes->size());
            return true;
        }
        return std::visit(
            [this](const auto& elements) {
                for (const auto& element : elements) {
                    using Element = typename std::decay_t<decltype(elements)>::value_type;
                    if (!Write(static_cast<Element>(element))) return false;
                }
                return true;
            },
            values);
    }

    // ---- checks --------------------------------------------------------------------------

    // The position of an object in Objects(); the graph holds it.
    size_t IndexOf(const Object* object) const {
        return static_cast<size_t>(object - graph_.Objects().data());
    }

    // Every Ref names an object of the graph, and no object is nested in two slots. Objects
    // nested nowhere are the top-level records. Also sizes the output roughly, so that it is
    // allocated once or twice rather than a dozen times.
    bool CheckNesting() {
        const auto& objects = graph_.Objects();
        nested_.assign(objects.size(), false);
        size_t estimate = 64;
        for (const Library& library : graph_.libraries) estimate += 10 + library.name.size();
        for (const Object& object : objects) {
            const auto count = [&](const Values& slots) {
                for (const Value& value : slots) {
                    const Ref* ref = AsRef(value);
                    if (!ref) continue;
                    const Object* target = graph_.Find(ref->id);
                    if (!target)
                        return Fail(Id(object.id) + " refers to id " + std::to_string(ref->id) +
                                    ", which the graph does not hold");
                    if (!ref->nested) continue;
                    if (nested_[IndexOf(target)])
                        return Fail(Id(ref->id) + " is nested in more than one slot");
                    nested_[IndexOf(target)] = true;
                }
                return true;
            };
            estimate += 16;
            if (const ClassValue* value = object.AsClass()) {
                if (!count(value->members)) return false;
                estimate += 9 * value->members.size();
            } else if (const ArrayValue* array = object.AsArray()) {
                if (array->HasPrimitiveItems()) {
                    estimate += Size(array->primitives) *
                                FixedWireSize(array->elementType.primitiveType).value_or(4);
                } else {
                    if (!count(array->items)) return false;
                    estimate += 5 * array->items.size();
                }
            } else if (const StringValue* text = object.AsString()) {
                estimate += text->text.size();
            }
        }
        out_.Reserve(estimate);
        return true;
    }

    // `what` names the owner of the type: a class name or an array.
    bool CheckPrimitiveType(PrimitiveType type, std::string_view what) {
        if (type == PrimitiveType::Null || type == PrimitiveType::String)
            return Fail("a raw value in " + std::string(what) + " cannot be of primitive type " +
                        std::string(Name(type)));
        return true;
    }

    bool CheckLibrary(int32_t id, std::string_view what) {
        if (libraryIds_.count(id)) return true;
        return Fail("a type in " + std::string(what) + " names library " + std::to_string(id) +
                    ", which the graph does not define");
    }

    // ---- records -------------------------------------------------------------------------

    bool WriteTypeInfo(const MemberType& type, std::string_view what) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!CheckPrimitiveType(type.primitiveType, what)) return false;
                Byte(static_cast<uint8_t>(type.primitiveType));
                return true;
            case BinaryType::SystemClass:
                return String(type.className, "a class name");
            case BinaryType::Class:
                if (!String(type.className, "a class name") || !CheckLibrary(type.libraryId, what))
                    return false;
                Int32(type.libraryId);
                return true;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return Fail(std::string(what) + " has an unknown binary type");
    }

    bool WriteClassHeader(const Object& object, const ClassValue& value) {
        if (value.classIndex >= graph_.classes.size())
            return Fail(Id(object.id) + " names class " + std::to_string(value.classIndex) +
                        ", which the graph does not hold");
        const ClassMetadata& metadata = graph_.classes[value.classIndex];
        if (value.members.size() != metadata.memberNames.size())
            return Fail(Id(object.id) + " has " + std::to_string(value.members.size()) +
                        " member values for the " + std::to_string(metadata.memberNames.size()) +
                        " members of " + metadata.name);
        auto& carrier = carriers_[value.classIndex];
        if (carrier) {
            Record(RecordType::ClassWithId);
            Int32(object.id);
            Int32(*carrier);
            return true;
        }
        carrier = object.id;
        if (metadata.memberTypes && metadata.memberTypes->size() != metadata.memberNames.size())
            return Fail("class " + metadata.name + " has member types for " +
                        std::to_string(metadata.memberTypes->size()) + " of its " +
                        std::to_string(metadata.memberNames.size()) + " members");
        Record(metadata.FullRecordType());
        Int32(object.id);
        if (!String(metadata.name, "a class name")) return false;
        Int32(static_cast<int32_t>(metadata.memberNames.size()));
        std::unordered_set<std::string_view> seen;
        for (const std::string& member : metadata.memberNames) {
            if (!seen.insert(member).second)
                return Fail("member \"" + member + "\" of class " + metadata.name +
                            " is named twice");
            if (!String(member, "a member name")) return false;
        }
        if (metadata.memberTypes) {
            for (const MemberType& type : *metadata.memberTypes)
                Byte(static_cast<uint8_t>(type.binaryType));
            for (const MemberType& type : *metadata.memberTypes)
                if (!WriteTypeInfo(type, metadata.name)) return false;
        }
        if (metadata.libraryId) {
            if (!CheckLibrary(*metadata.libraryId, metadata.name)) return false;
            Int32(*metadata.libraryId);
        }
        return true;
    }

    bool WriteArrayHeader(const Object& object, const ArrayValue& array) {
        const auto who = [&] { return Id(object.id); };
        const size_t rank = array.lengths.size();
        size_t total = 1;
        for (int32_t length : array.lengths) {
            if (length < 0) return Fail(who() + " has a negative length");
            total *= static_cast<size_t>(length);
            if (total > 0x7FFFFFFF) return Fail(who() + " has more than 2^31 - 1 elements");
        }
        if (array.HasPrimitiveItems() ? !array.items.empty() : Size(array.primitives) != 0)
            return Fail(who() + " holds elements of the other kind than its element type");
        if (array.Count() != total)
            return Fail(who() + " holds " + std::to_string(array.Count()) +
                        " elements, its lengths say " + std::to_string(total));
        if (array.HasPrimitiveItems()) {
            if (!CheckPrimitiveType(array.elementType.primitiveType, who())) return false;
            if (TypeOf(array.primitives) != array.elementType.primitiveType)
                return Fail(who() + " holds " + std::string(Name(TypeOf(array.primitives))) +
                            " elements, declared " +
                            std::string(Name(array.elementType.primitiveType)));
        }
        if (array.record != RecordType::BinaryArray) {
            const BinaryType expected =
                array.record == RecordType::ArraySinglePrimitive ? BinaryType::Primitive
                : array.record == RecordType::ArraySingleString  ? BinaryType::String
                                                                 : BinaryType::Object;
            if (array.record != RecordType::ArraySinglePrimitive &&
                array.record != RecordType::ArraySingleString &&
                array.record != RecordType::ArraySingleObject)
                return Fail(who() + " is an array with record type " +
                            std::string(Name(array.record)));
            if (array.shape != ArrayShape::Single || rank != 1 || !array.lowerBounds.empty())
                return Fail(who() + " is a " + std::string(Name(array.record)) +
                            " but not single-dimensional and zero-based");
            if (array.elementType.binaryType != expected)
                return Fail(who() + " is a " + std::string(Name(array.record)) + " of " +
                            std::string(Name(array.elementType.binaryType)) + " elements");
            Record(array.record);
            Int32(object.id);
            Int32(array.lengths[0]);
            if (array.record == RecordType::ArraySinglePrimitive)
                Byte(static_cast<uint8_t>(array.elementType.primitiveType));
            return true;
        }
        const bool singleDimension =
            array.shape != ArrayShape::Rectangular && array.shape != ArrayShape::RectangularOffset;
        if (rank == 0 || rank > kMaxRank || (singleDimension && rank != 1))
            return Fail(who() + " is a " + std::string(Name(array.shape)) +
                        " BinaryArray of rank " + std::to_string(rank));
        const size_t bounds = HasLowerBounds(array.shape) ? rank : 0;
        if (array.lowerBounds.size() != bounds)
            return Fail(who() + " has " + std::to_string(array.lowerBounds.size()) +
                        " lower bounds for a " + std::string(Name(array.shape)) + " array");
        Record(RecordType::BinaryArray);
        Int32(object.id);
        Byte(static_cast<uint8_t>(array.shape));
        Int32(static_cast<int32_t>(rank));
        for (int32_t length : array.lengths) Int32(length);
        for (int32_t bound : array.lowerBounds) Int32(bound);
        Byte(static_cast<uint8_t>(array.elementType.binaryType));
        return WriteTypeInfo(array.elementType, who());
    }

    // Writes an object's own record; its value slots follow through the work stack.
    bool WriteObjectHeader(size_t index) {
        const Object& object = graph_.Objects()[index];
        ++written_;
        if (const StringValue* text = object.AsString()) {
            Record(RecordType::BinaryObjectString);
            Int32(object.id);
            return String(text->text, "a string value");
        }
        if (const ClassValue* value = object.AsClass()) {
            if (!WriteClassHeader(object, *value)) return false;
            if (!value->members.empty()) frames_.push_back({index, 0});
            return true;
        }
        const ArrayValue& array = *object.AsArray();
        if (!WriteArrayHeader(object, array)) return false;
        if (array.HasPrimitiveItems()) return WriteElements(array.primitives);
        if (!array.items.empty()) frames_.push_back({index, 0});
        return true;
    }

    struct Frame {
        size_t object = 0;
        size_t next = 0;
    };

    bool WriteSlot(Frame& frame) {
        const Object& object = graph_.Objects()[frame.object];
        const ClassValue* owner = object.AsClass();
        const ArrayValue* array = object.AsArray();
        const Values& slots = owner ? owner->members : array->items;
        const Value& value = slots[frame.next];
        const MemberType* declared = nullptr;
        if (owner) {
            const ClassMetadata& metadata = graph_.classes[owner->classIndex];
            if (metadata.memberTypes) declared = &(*metadata.memberTypes)[frame.next];
        }
        const auto where = [&] { return Id(object.id) + " slot " + std::to_string(frame.next); };
        const bool raw = declared && declared->binaryType == BinaryType::Primitive;
        const Primitive* primitive = AsPrimitive(value);
        if (raw) {
            if (!primitive || TypeOf(*primitive) != declared->primitiveType)
                return Fail(where() + " is declared " + std::string(Name(declared->primitiveType)) +
                            " but holds something else");
            ++frame.next;
            return WritePrimitive(*primitive);
        }
        if (primitive) {
            const PrimitiveType type = TypeOf(*primitive);
            if (type == PrimitiveType::String)
                return Fail(where() + " holds a String primitive; strings are string objects");
            if (array && array->record == RecordType::ArraySingleString)
                return Fail(where() + " holds a primitive in a string array");
            ++frame.next;
            Record(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<uint8_t>(type));
            return WritePrimitive(*primitive);
        }
        if (IsNull(value)) {
            size_t run = 1;
            // Runs only in arrays: class members get one ObjectNull each, as .NET writes them.
            if (array)
                while (frame.next + run < slots.size() && IsNull(slots[frame.next + run])) ++run;
            frame.next += run;
            if (run == 1) {
                Record(RecordType::ObjectNull);
            } else if (run < 256) {
                Record(RecordType::ObjectNullMultiple256);
                Byte(static_cast<uint8_t>(run));
            } else {
                Record(RecordType::ObjectNullMultiple);
                Int32(static_cast<int32_t>(run));
            }
            return true;
        }
        const Ref& ref = *AsRef(value);
        if (!ref.nested) {
            ++frame.next;
            Record(RecordType::MemberReference);
            Int32(ref.id);
            return true;
        }
        const size_t target = IndexOf(graph_.Find(ref.id));  // CheckNesting saw every id
        if (array && array->record == RecordType::ArraySingleString &&
            !graph_.Objects()[target].AsString())
            return Fail(where() + " nests a non-string object in a string array");
        ++frame.next;
        // `frame` may move when the stack grows; it is not used after this point.
        return WriteObjectHeader(target);
    }

    bool WriteTree(size_t index) {
        if (!WriteObjectHeader(index)) return false;
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            const Object& object = graph_.Objects()[frame.object];
            const size_t size = object.AsClass() ? object.AsClass()->members.size()
                                                 : object.AsArray()->items.size();
            if (frame.next == size) {
                frames_.pop_back();
                continue;
            }
            if (!WriteSlot(frame)) return false;
        }
        return true;
    }

    bool WriteMethod(const MethodMessage& message) {
        namespace F = MessageFlag;
        const auto matches = [&](int32_t flag, bool present, std::string_view field) {
            if (((message.flags & flag) != 0) == present) return true;
            return Fail("method record flags and its " + std::string(field) + " disagree");
        };
        if (!matches(F::ContextInline, message.callContext.has_value(), "call context") ||
            !matches(F::ArgsInline, message.args.has_value(), "arguments") ||
            !matches(F::ReturnValueInline, message.returnValue.has_value(), "return value"))
            return false;
        if (!message.isReturn && message.returnValue)
            return Fail("a method call has no return value");
        const auto valueWithCode = [&](const Value& value) {
            if (IsNull(value)) {
                Byte(static_cast<uint8_t>(PrimitiveType::Null));
                return true;
            }
            const Primitive* primitive = AsPrimitive(value);
            if (!primitive) return Fail("a method record value refers to an object");
            Byte(static_cast<uint8_t>(TypeOf(*primitive)));
            return WritePrimitive(*primitive);
        };
        const auto stringWithCode = [&](const std::string& text, std::string_view what) {
            Byte(static_cast<uint8_t>(PrimitiveType::String));
            return String(text, what);
        };
        Record(message.isReturn ? RecordType::MethodReturn : RecordType::MethodCall);
        Int32(message.flags);
        if (!message.isReturn && (!stringWithCode(message.methodName, "a method name") ||
                                  !stringWithCode(message.typeName, "a type name")))
            return false;
        if (message.returnValue && !valueWithCode(*message.returnValue)) return false;
        if (message.callContext && !stringWithCode(*message.callContext, "a call context"))
            return false;
        if (message.args) {
            Int32(static_cast<int32_t>(message.args->size()));
            for (const Value& arg : *message.args)
                if (!valueWithCode(arg)) return false;
        }
        return true;
    }

    bool WriteAll() {
        const auto& objects = graph_.Objects();
        const Header& header = graph_.header;
        if (header.rootId == 0 ? !graph_.message : !graph_.Find(header.rootId))
            return Fail("root id " + std::to_string(header.rootId) + " names no object");
        Record(RecordType::SerializedStreamHeader);
        Int32(header.rootId);
        Int32(header.headerId);
        Int32(1);
        Int32(0);
        for (const Library& library : graph_.libraries) {
            if (!libraryIds_.insert(library.id).second)
                return Fail("library id " + std::to_string(library.id) + " is defined twice");
            Record(RecordType::BinaryLibrary);
            Int32(library.id);
            if (!String(library.name, "a library name")) return false;
        }
        carriers_.assign(graph_.classes.size(), std::nullopt);
        size_t topLevel = 0;
        for (size_t i = 0; i <= objects.size(); ++i) {
            if (graph_.message && graph_.message->position == topLevel && !messageWritten_) {
                if (!WriteMethod(*graph_.message)) return false;
                messageWritten_ = true;
            }
            if (i == objects.size()) break;
            if (nested_[i]) continue;
            if (!WriteTree(i)) return false;
            ++topLevel;
        }
        if (graph_.message && !messageWritten_)
            return Fail("the method record's position lies past the last top-level object");
        if (written_ != objects.size())
            return Fail(std::to_string(objects.size() - written_) +
                        " objects are only nested inside each other and never reached");
        Record(RecordType::MessageEnd);
        return true;
    }

    const Graph& graph_;
    Writer out_;
    std::optional<Error> error_;
    std::vector<bool> nested_;  // per object of Objects(): written inline in some slot
    std::unordered_set<int32_t> libraryIds_;
    std::vector<std::optional<int32_t>> carriers_;  // class index -> object that carried it
    std::vector<Frame> frames_;
    size_t written_ = 0;
    bool messageWritten_ = false;
};

}  // namespace

Result<std::vector<uint8_t>> Encode(const Graph& graph) {
    return Encoder(graph).Run();
}

}  // namespace crashlab::nrbf
