/*
 * Converts single values between JSON and C++: numbers, strings, vectors, rotations, colours,
 * enums and references. A Read function returns true with the result in its out parameter, or
 * records an error through ContentReader and returns false, so the caller can go on and collect
 * more problems. ContentReader carries the current path in the document, which nested At guards
 * lengthen and shorten, and that path goes into the recorded messages. The Write functions go the
 * other way and pick forms that Read accepts; ContentWriter supplies the root that object paths
 * are relative to.
 */
#include "platform/content/ContentValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/TemplateLibrary.h"

namespace crashlab {
namespace {

// Decides how a key appears in an error path: "max_hp" can follow a dot, while "2nd", "a-b" and
// the empty key need the bracketed, quoted form. Letters are ASCII only, and a digit may not come
// first.
bool IsIdentifier(std::string_view key) {
    if (key.empty()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// Escapes through the JSON writer, so quotes and control characters cannot garble a message. The
// replace handler matters because dump() otherwise throws on invalid UTF-8.
std::string Quoted(std::string_view text) {
    return ContentJson(std::string(text))
        .dump(-1, ' ', false, ContentJson::error_handler_t::replace);
}

// Two kinds of failure, so that callers can tell "2.5 is not an integer" from "too large".
enum class IntegerRead { Ok, NotInteger, OutOfRange };

// Leaves out untouched unless the result is Ok; the int64_t reader passes its caller's variable
// straight in and relies on this.
IntegerRead ReadInt64(const ContentJson& json, int64_t& out) {
    // is_number_integer() is also true for unsigned numbers, so those come first.
    if (json.is_number_unsigned()) {
        const auto value = json.get<uint64_t>();
        // Compared as unsigned, since a value above the int64_t maximum would turn negative in the
        // cast below.
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return IntegerRead::OutOfRange;
        out = static_cast<int64_t>(value);
        return IntegerRead::Ok;
    }
    if (json.is_number_integer()) {
        out = json.get<int64_t>();
        return IntegerRead::Ok;
    }
    if (json.is_number_float()) {
        // 3.0 and 1e3 are whole numbers; 2.5 is not.
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value) return IntegerRead::NotInteger;
        // The bounds are uneven because -2^63 is a valid int64_t and 2^63 is not, and casting a
        // double outside the range is undefined. A literal too long for 64 bits, such as
        // 100000000000000000000, is parsed as a float and ends here.
        if (value < -0x1p63 || value >= 0x1p63) return IntegerRead::OutOfRange;
        out = static_cast<int64_t>(value);
        return IntegerRead::Ok;
    }
    return IntegerRead::NotInteger;
}

bool ReadFloats(const ContentJson& json, float* out, size_t count, std::string_view what,
                ContentReader& reader) {
    // A wrong length is one error for the whole array; the elements are then not looked at.
    if (!json.is_array() || json.size() != count) return reader.Expected(what, json);
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        ContentReader::At at(reader, i);
        // Read stands left of && so that it runs even after a failure: ["a", 1, null] reports
        // elements 0 and 2 in one go.
        ok = ContentValue<float>::Read(json[i], out[i], reader) && ok;
    }
    return ok;
}

std::optional<uint8_t> HexByte(std::string_view two) {
    uint8_t value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "1G" would read
    // as 1 without the check that both characters were used.
    if (ec != std::errc() || end != two.data() + two.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- ContentReader ---------------------------------------------------------------------------

ContentReader::ContentReader(std::string source, const ComponentRegistry& registry,
                             TemplateLibrary* library)
    : source_(std::move(source)), registry_(registry), library_(library) {}

// Returns false so that a reader can write "return reader.Fail(...)". The count goes on past the
// kept messages, which lets TemplateParser::Run say how many were left out.
bool ContentReader::Fail(std::string_view message) {
    // Enough to fix a file in one go without burying the first problems.
    constexpr size_t kKeptErrors = 20;
    ++errorCount_;
    if (errors_.size() < kKeptErrors)
        errors_.push_back(source_ + ": " + path_ + ": " + std::string(message));
    return false;
}

bool ContentReader::Expected(std::string_view what, const ContentJson& got) {
    return Fail("expected " + std::string(what) + ", got " + Describe(got));
}

std::string ContentReader::Describe(const ContentJson& value) {
    switch (value.type()) {
        case ContentJson::value_t::null:
            return "null";
        case ContentJson::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case ContentJson::value_t::string: {
            constexpr size_t kShown = 60;
            std::string text = value.get<std::string>();
            if (text.size() <= kShown) return Quoted(text);
            // Backs up while the first dropped byte is a UTF-8 continuation byte (10xxxxxx), so no
            // character is split. If a three-byte character starts at byte 59, text[60] is its
            // second byte and the cut moves to 59, leaving the character out whole.
            size_t cut = kShown;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            return Quoted(text.substr(0, cut) + "...");
        }
        case ContentJson::value_t::array:
            if (value.empty()) return "an empty array";
            return "an array of " + std::to_string(value.size()) +
                   (value.size() == 1 ? " item" : " items");
        case ContentJson::value_t::object:
            return "an object";
        case ContentJson::value_t::number_integer:
        case ContentJson::value_t::number_unsigned:
        case ContentJson::value_t::number_float:
            return value.dump();
        default:
            return "a value";
    }
}

// Appends one step to the path for the guard's lifetime: at "$", the key "layer" gives "$.layer"
// and the key "2x" gives "$[\"2x\"]". The old length is saved before anything is appended.
ContentReader::At::At(ContentReader& reader, std::string_view key)
    : reader_(reader), mark_(reader.path_.size()) {
    if (IsIdentifier(key)) {
        reader_.path_ += '.';
        reader_.path_ += key;
    } else {
        reader_.path_ += '[' + Quoted(key) + ']';
    }
}

ContentReader::At::At(ContentReader& reader, size_t index)
    : reader_(reader), mark_(reader.path_.size()) {
    reader_.path_ += '[' + std::to_string(index) + ']';
}

ContentReader::At::~At() {
    // Cuts back to the saved length, which is right only if guards end in the reverse order of
    // their creation. Keep them as scoped locals.
    reader_.path_.resize(mark_);
}

// A plain reader has no object tree to search. TemplateParser overrides this with a lookup among
// the objects of the template being read.
std::optional<ContentTarget> ContentReader::FindTarget(std::string_view, std::string_view,
                                                       TypeCatcher, const std::type_info&) {
    Fail("references can only be read inside a template");
    return std::nullopt;
}

std::string ContentReader::TypeName(const std::type_info& type) const {
    return registry_.TypeName(type);
}

// ---- ContentWriter ---------------------------------------------------------------------------

ContentWriter::ContentWriter(const ComponentRegistry& registry, const GameObject* root)
    : registry_(registry), root_(root) {}

// Gives the form that ReadReference takes back. A target that is null, lies outside the root's
// hierarchy or has an unregistered type becomes JSON null, because no path or name could express
// it.
ContentJson ContentWriter::Reference(const Object* target) const {
    if (!target || !root_) return nullptr;
    auto pathTo = [&](const GameObject* go) -> std::optional<std::string> {
        if (!go) return std::nullopt;
        // The root is "." whatever it is called; FindPath treats that path the same way.
        if (go == root_) return ".";
        if (!go->transform().IsChildOf(&root_->transform())) return std::nullopt;
        return go->transform().PathFrom(&root_->transform());
    };
    if (auto* go = dynamic_cast<const GameObject*>(target)) {
        auto path = pathTo(go);
        if (!path) return nullptr;
        return ContentJson{{"ref", *path}};
    }
    auto* component = dynamic_cast<const Component*>(target);
    if (!component) return nullptr;
    auto path = pathTo(component->gameObject());
    if (!path) return nullptr;
    std::string typeName;
    // Transform needs its own branch: ComponentRegistry::Add refuses that name, so the registry
    // lookup would not find it.
    if (dynamic_cast<const Transform*>(component)) {
        typeName = "Transform";
    } else if (const ComponentType* type = registry_.Find(std::type_index(typeid(*component)))) {
        typeName = type->name();
    } else {
        return nullptr;
    }
    return ContentJson{{"ref", *path}, {"component", typeName}};
}

// Goes through the shortest text that reads back as the same float. Widening 0.1f directly gives
// 0.10000000149011612, which would end up in the file; this way the double is 0.1.
double FloatForJson(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    if (ec == std::errc()) std::from_chars(buffer, end, result);
    return result;
}

// ---- scalar types ----------------------------------------------------------------------------

bool ContentValue<bool>::Read(const ContentJson& json, bool& out, ContentReader& reader) {
    // Strict on purpose of type: 0, 1 and "true" are errors, not booleans.
    if (!json.is_boolean()) return reader.Expected("true or false", json);
    out = json.get<bool>();
    return true;
}

bool ContentValue<int32_t>::Read(const ContentJson& json, int32_t& out, ContentReader& reader) {
    // Reads wide and narrows afterwards, so 3000000000 is caught by the range check instead of
    // wrapping to a negative number. Whole floats such as 2.0 are accepted.
    int64_t value = 0;
    switch (ReadInt64(json, value)) {
        case IntegerRead::NotInteger:
            return reader.Expected("an integer", json);
        case IntegerRead::OutOfRange:
            return reader.Expected("a 32-bit integer", json);
        case IntegerRead::Ok:
            break;
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return reader.Expected("a 32-bit integer", json);
    out = static_cast<int32_t>(value);
    return true;
}

bool ContentValue<int64_t>::Read(const ContentJson& json, int64_t& out, ContentReader& reader) {
    switch (ReadInt64(json, out)) {
        case IntegerRead::NotInteger:
            return reader.Expected("an integer", json);
        case IntegerRead::OutOfRange:
            return reader.Expected("a 64-bit integer", json);
        case IntegerRead::Ok:
            break;
    }
    return true;
}

bool ContentValue<float>::Read(const ContentJson& json, float& out, ContentReader& reader) {
    if (!json.is_number()) return reader.Expected("a number", json);
    const double value = json.get<double>();
    // Must come before the cast, because converting a double beyond the float range is undefined.
    // 1e39 is refused; the largest float is about 3.4e38.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return reader.Expected("a number in the range of a 32-bit float", json);
    out = static_cast<float>(value);
    return true;
}

bool ContentValue<double>::Read(const ContentJson& json, double& out, ContentReader& reader) {
    if (!json.is_number()) return reader.Expected("a number", json);
    out = json.get<double>();
    return true;
}

bool ContentValue<std::string>::Read(const ContentJson& json, std::string& out,
                                     ContentReader& reader) {
    if (!json.is_string()) return reader.Expected("a string", json);
    out = json.get<std::string>();
    return true;
}

// ---- vectors, rotations, colours -------------------------------------------------------------

bool ContentValue<Vector2>::Read(const ContentJson& json, Vector2& out, ContentReader& reader) {
    // Elements land in a local array first, so a vector with one bad element leaves out as it was.
    float v[2] = {};
    if (!ReadFloats(json, v, 2, "[x, y]", reader)) return false;
    out = {v[0], v[1]};
    return true;
}

ContentJson ContentValue<Vector2>::Write(Vector2 value, const ContentWriter&) {
    return ContentJson::array({FloatForJson(value.x), FloatForJson(value.y)});
}

bool ContentValue<Vector3>::Read(const ContentJson& json, Vector3& out, ContentReader& reader) {
    float v[3] = {};
    if (!ReadFloats(json, v, 3, "[x, y, z]", reader)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

ContentJson ContentValue<Vector3>::Write(Vector3 value, const ContentWriter&) {
    return ContentJson::array(
        {FloatForJson(value.x), FloatForJson(value.y), FloatForJson(value.z)});
}

// Content holds three angles instead of the four quaternion components; passing [x, y, z, w] fails
// on the length check.
bool ContentValue<Quaternion>::Read(const ContentJson& json, Quaternion& out,
                                    ContentReader& reader) {
    float v[3] = {};
    if (!ReadFloats(json, v, 3, "Euler angles [x, y, z] in degrees", reader)) return false;
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

ContentJson ContentValue<Quaternion>::Write(Quaternion value, const ContentWriter& writer) {
    // One rotation can be described by several sets of Euler angles, so the numbers written need
    // not be the ones that were read.
    return ContentValue<Vector3>::Write(value.eulerAngles(), writer);
}

bool ContentValue<Color>::Read(const ContentJson& json, Color& out, ContentReader& reader) {
    constexpr std::string_view what = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text.size() != 7 && text.size() != 9) return reader.Expected(what, json);
        if (text[0] != '#') return reader.Expected(what, json);
        // Alpha starts at 255 so that the six-digit form is opaque.
        uint8_t bytes[4] = {0, 0, 0, 255};
        // Seven characters give three rounds and nine give four: "#FF8000" becomes 255, 128, 0 and
        // keeps the alpha of 255.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            auto byte = HexByte(std::string_view(text).substr(1 + i * 2, 2));
            if (!byte) return reader.Expected(what, json);
            bytes[i] = *byte;
        }
        out = Color::FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    // The length is checked here so that three or four numbers both pass ReadFloats; with three,
    // alpha stays 1. The values are not clamped, so channels above 1 are kept.
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        if (!ReadFloats(json, v, json.size(), what, reader)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return reader.Expected(what, json);
}

ContentJson ContentValue<Color>::Write(Color value, const ContentWriter&) {
    // The hex form when it is exact, which is what content authors write.
    auto byteOf = [](float channel) -> std::optional<uint8_t> {
        // Written as a negated range test so that NaN, for which both comparisons are false, also
        // counts as not expressible in a byte.
        if (!(channel >= 0.0f && channel <= 1.0f)) return std::nullopt;
        return static_cast<uint8_t>(std::lround(channel * 255.0f));
    };
    auto r = byteOf(value.r), g = byteOf(value.g), b = byteOf(value.b), a = byteOf(value.a);
    // Rebuilds the colour from the bytes to see whether rounding lost anything. A channel of 0.5
    // scales to 127.5 and rounds to 128; if the rebuilt colour then compares unequal, the array
    // form is written.
    if (r && g && b && a && Color::FromRGBA8(*r, *g, *b, *a) == value) {
        // Room for "#", eight hex digits and the terminating zero.
        char text[10];
        if (*a == 255)
            std::snprintf(text, sizeof text, "#%02X%02X%02X", *r, *g, *b);
        else
            std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", *r, *g, *b, *a);
        return std::string(text);
    }
    return ContentJson::array({FloatForJson(value.r), FloatForJson(value.g), FloatForJson(value.b),
                               FloatForJson(value.a)});
}

// ---- template references ---------------------------------------------------------------------

bool ContentValue<TemplateRef>::Read(const ContentJson& json, TemplateRef& out,
                                     ContentReader& reader) {
    // Null and "" both read as the empty reference, which Write turns back into null.
    if (json.is_null()) {
        out = {};
        return true;
    }
    if (!json.is_string()) return reader.Expected("a template name", json);
    std::string name = json.get<std::string>();
    if (!name.empty() && !TemplateLibrary::IsValidName(name))
        return reader.Fail(Quoted(name) + " is not a valid template name");
    // The reference takes the reader's library with it, so that the name can be resolved later, as
    // Instantiate does through Get().
    out = name.empty() ? TemplateRef() : TemplateRef(std::move(name), reader.library());
    return true;
}

ContentJson ContentValue<TemplateRef>::Write(const TemplateRef& value, const ContentWriter&) {
    if (value.empty()) return nullptr;
    return value.name();
}

// ---- enums -----------------------------------------------------------------------------------

bool ReadEnumValue(const ContentJson& json, const std::type_info& type, int64_t& out,
                   ContentReader& reader) {
    // A member can be given by name or by number. A string that matches no member falls through to
    // the message at the end, as does a number that Has() turns down.
    const EnumType* entry = reader.registry().FindEnum(std::type_index(type));
    if (!entry) return reader.Fail("the enum type " + reader.TypeName(type) + " is not registered");
    if (json.is_string()) {
        if (auto value = entry->ValueOf(json.get_ref<const std::string&>())) {
            out = *value;
            return true;
        }
    } else if (int64_t value = 0; ReadInt64(json, value) == IntegerRead::Ok && entry->Has(value)) {
        out = value;
        return true;
    }
    // Lists the first twelve members as a hint and adds "..." if there are more.
    std::string what = "a " + entry->name + " (";
    constexpr size_t kListed = 12;
    for (size_t i = 0; i < entry->members.size() && i < kListed; ++i)
        what += (i ? ", " : "") + entry->members[i].first;
    if (entry->members.size() > kListed) what += ", ...";
    return reader.Expected(what + ")", json);
}

ContentJson WriteEnumValue(const std::type_info& type, int64_t value, const ContentWriter& writer) {
    // Falls back to the bare number when the enum is not registered or the value has no name, so
    // the value is still written.
    if (const EnumType* entry = writer.registry().FindEnum(std::type_index(type)))
        if (const std::string* name = entry->NameOf(value)) return *name;
    return value;
}

// ---- object and component references ---------------------------------------------------------

bool ReadReference(const ContentJson& json, ContentTarget& out, ContentReader& reader,
                   TypeCatcher wanted, const std::type_info& wantedType) {
    // Cleared up front, so null, "" and {"ref": null} succeed with an empty target and an old one
    // cannot linger.
    out = {};
    if (json.is_null()) return true;
    std::string path, component;
    if (json.is_string()) {
        path = json.get<std::string>();
    } else if (json.is_object()) {
        // An unknown key is remembered instead of returned at once, so that it and a bad "ref" or
        // "component" are reported together.
        bool ok = true;
        const ContentJson* ref = nullptr;
        const ContentJson* type = nullptr;
        for (const auto& item : json.items()) {
            if (item.key() == "ref") {
                ref = &item.value();
            } else if (item.key() == "component") {
                type = &item.value();
            } else {
                ContentReader::At at(reader, item.key());
                ok = reader.Fail("unknown key (a reference has \"ref\" and \"component\")");
            }
        }
        if (!ref) return reader.Fail("missing \"ref\"");
        if (!ref->is_null() && !ref->is_string()) {
            ContentReader::At at(reader, "ref");
            return reader.Expected("an object path", *ref);
        }
        if (type) {
            ContentReader::At at(reader, "component");
            if (!type->is_string()) return reader.Expected("a component type name", *type);
            // A null wanted means that the field refers to a GameObject, so a component name has
            // nothing to select.
            if (!wanted) return reader.Fail("a GameObject reference names no component");
            component = type->get<std::string>();
        }
        if (!ok) return false;
        if (ref->is_string()) path = ref->get<std::string>();
    } else {
        return reader.Expected(
            "a reference (\"path\", {\"ref\": \"path\", \"component\": \"Type\"} or null)", json);
    }
    if (path.empty()) return true;
    // The lookup is virtual and reports its own failure, which is why no message is added when it
    // comes back empty.
    auto target = reader.FindTarget(path, component, wanted, wantedType);
    if (!target) return false;
    out = *target;
    return true;
}

}  // namespace crashlab
