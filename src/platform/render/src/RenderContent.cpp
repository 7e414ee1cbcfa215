/*
 * Reads and writes the render types that content can hold, and registers the fields of two
 * components. A sprite is read from a picture name or from an object naming a file or a drawn
 * shape; pictures go through a shared cache, and the JSON behind a sprite is remembered by the
 * address of its data. Writing looks there first, and rebuilds JSON from the shape's own numbers
 * only when nothing was remembered. Readers return false after reporting to the ContentReader, and
 * callers pass that false straight up or carry on to report further errors.
 */
#include "platform/render/RenderContent.h"

#include <map>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// Sprites read from content, kept for the program's life: templates share their pictures, and
// each one is written back as it was given.
struct SpriteCache {
    std::map<std::string, Sprite> pictures;          // by "<path>|<pixels per unit>"
    std::map<const SpriteData*, ContentJson> given;  // what content wrote for each sprite
    std::vector<Sprite> kept;  // every sprite in `given`, so no address there is reused
};
// Built on first call, so it is ready however early a sprite is read.
SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// Stores one entry for each data address. If the address is already there, as when one picture is
// named twice without a pivot, emplace adds nothing: the first JSON stands and no second copy goes
// into `kept`. The two containers therefore grow together, and an entry in `given` must not be
// added without its sprite in `kept`.
void Remember(const Sprite& sprite, const ContentJson& json) {
    if (Cache().given.emplace(sprite.data(), json).second) Cache().kept.push_back(sprite);
}

// Takes the picture from the cache or loads it, giving `out` a value only on success. A failed
// load is not cached, so naming the picture again tries the file again.
bool ReadPicture(const std::string& name, float pixelsPerUnit, Sprite& out, ContentReader& reader) {
    // Comes before the path is built, because the name is content's own text and is about to be
    // joined to the folder.
    if (!TemplateLibrary::IsValidName(name))
        return reader.Fail('"' + name + "\" is not a picture name inside the sprites folder");
    // The reader's library decides the folder when there is one; otherwise the program's content
    // folder is used.
    const std::filesystem::path folder =
        reader.library() ? reader.library()->contentFolder() : Files::ContentFolder();
    const std::filesystem::path file = folder / "sprites" / name;
    // Folder and scale are both part of the key, as the sprite is built for one scale. A file
    // asked for at 100 and at 50 pixels per unit gets two entries, ending in "|100.000000" and
    // "|50.000000".
    const std::string key = file.string() + "|" + std::to_string(pixelsPerUnit);
    if (auto it = Cache().pictures.find(key); it != Cache().pictures.end()) {
        out = it->second;
        return true;
    }
    std::string error;
    std::optional<std::string> bytes = Files::ReadAll(file, &error);
    // Stays empty on each way to fail: an unreadable file, a picture that does not decode, or
    // another extension. One test after the branches then covers them all, with the reason in
    // `error`.
    std::optional<Sprite> sprite;
    if (bytes) {
        // Compared exactly, so ".PNG" in capitals is refused.
        const std::string extension = file.extension().string();
        if (extension == ".svg")
            sprite = Sprite::FromSvg(*bytes, pixelsPerUnit, &error);
        else if (extension == ".png") {
            // Passes a view of the file's bytes rather than a copy, so `bytes` has to outlive this
            // call.
            auto picture = DecodePng(
                {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, &error);
            if (picture) sprite = Sprite::FromPicture(std::move(*picture), pixelsPerUnit);
        } else {
            error = "pictures are .svg or .png files";
        }
    }
    if (!sprite) return reader.Fail("cannot load the picture \"" + name + "\": " + error);
    // The name is the file's without its extension: "saw.svg" becomes "saw". The cached sprite
    // carries the name but no pivot from content, since pivots differ between uses of a picture;
    // the caller sets one on its own result.
    out = sprite->WithName(file.stem().string());
    Cache().pictures.emplace(key, out);
    return true;
}

// A missing key counts as success and leaves `out` alone, so callers put the default there first.
bool ReadVector2(const ContentJson& object, const char* key, Vector2& out, ContentReader& reader) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    ContentReader::At at(reader, key);
    return ContentValue<Vector2>::Read(*it, out, reader);
}
// Follows the same rule for missing keys as ReadVector2.
bool ReadFloat(const ContentJson& object, const char* key, float& out, ContentReader& reader) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    ContentReader::At at(reader, key);
    return ContentValue<float>::Read(*it, out, reader);
}

// Checks the keys, then reads either a file or a shape. The pivot is common to both and is read
// before they part.
bool ReadSpriteObject(const ContentJson& json, Sprite& out, ContentReader& reader) {
    static const char* const kKeys[] = {"file",         "pixelsPerUnit", "pivot",  "shape", "size",
                                        "cornerRadius", "thickness",     "points", "plain"};
    // The loop does not stop at the first unknown key, so an author with three misspelt keys gets
    // three messages in one go.
    bool ok = true;
    for (const auto& item : json.items()) {
        bool known = false;
        for (const char* key : kKeys) known = known || item.key() == key;
        if (!known) {
            ContentReader::At at(reader, item.key());
            ok = reader.Fail(
                "unknown key (a sprite has file, pixelsPerUnit and pivot, or shape, size, "
                "cornerRadius, thickness, points, plain and pivot)");
        }
    }
    if (!ok) return false;
    const bool hasFile = json.contains("file"), hasShape = json.contains("shape");
    // Equal means both keys are there or neither is; each case is refused.
    if (hasFile == hasShape) return reader.Fail("a sprite has either \"file\" or \"shape\"");

    Vector2 pivot{0.5f, 0.5f};
    // Kept apart from the value so that a sprite without the key keeps the pivot it was made with,
    // rather than having 0.5, 0.5 set on it.
    const bool hasPivot = json.contains("pivot");
    if (!ReadVector2(json, "pivot", pivot, reader)) return false;

    if (hasFile) {
        float pixelsPerUnit = 100;
        if (!ReadFloat(json, "pixelsPerUnit", pixelsPerUnit, reader)) return false;
        // Written as a negation so that NaN fails too. The default of 100 passes, so reaching the
        // error means the key is present and its value can be quoted.
        if (!(pixelsPerUnit > 0)) {
            ContentReader::At at(reader, "pixelsPerUnit");
            return reader.Expected("a number above 0", json["pixelsPerUnit"]);
        }
        ContentReader::At at(reader, "file");
        if (!json["file"].is_string()) return reader.Expected("a picture name", json["file"]);
        if (!ReadPicture(json["file"].get<std::string>(), pixelsPerUnit, out, reader)) return false;
        if (hasPivot) out = out.WithPivot(pivot);
        return true;
    }

    std::string shape;
    {
        // `at` ends with the block, so errors in the keys read after it are not placed under
        // "shape".
        ContentReader::At at(reader, "shape");
        if (!json["shape"].is_string()) return reader.Expected("a shape name", json["shape"]);
        shape = json["shape"].get<std::string>();
    }
    // Used when content leaves a key out: {"shape": "Box"} alone gives a box of 1 by 1.
    Vector2 size{1, 1};
    float cornerRadius = 0.1f, thickness = 0.1f;
    bool plain = false;
    std::vector<Vector2> points;
    if (!ReadVector2(json, "size", size, reader) ||
        !ReadFloat(json, "cornerRadius", cornerRadius, reader) ||
        !ReadFloat(json, "thickness", thickness, reader))
        return false;
    if (auto it = json.find("plain"); it != json.end()) {
        ContentReader::At at(reader, "plain");
        if (!ContentValue<bool>::Read(*it, plain, reader)) return false;
    }
    if (auto it = json.find("points"); it != json.end()) {
        ContentReader::At at(reader, "points");
        if (!ContentValue<std::vector<Vector2>>::Read(*it, points, reader)) return false;
    }
    if (shape == "Box") {
        out = Sprite::Box(size);
    } else if (shape == "RoundedBox") {
        out = Sprite::RoundedBox(size, cornerRadius);
    } else if (shape == "Circle") {
        // Round shapes take one measure, the x of "size"; [2, 5] gives the same circle as [2, 2].
        out = Sprite::Circle(size.x);
    } else if (shape == "Capsule") {
        out = Sprite::Capsule(size);
    } else if (shape == "Ring") {
        out = Sprite::Ring(size.x, thickness);
    } else if (shape == "Polygon") {
        out = Sprite::Polygon(points);
        // Sprite::Polygon answers too few points with an empty sprite, which is turned into an
        // error here, so a shape object never yields an empty polygon.
        if (out.empty()) {
            ContentReader::At at(reader, "points");
            return reader.Fail("a polygon needs three points or more");
        }
    } else {
        ContentReader::At at(reader, "shape");
        return reader.Fail("unknown shape \"" + shape +
                           "\" (Box, RoundedBox, Circle, Capsule, Ring or Polygon)");
    }
    if (plain) out = out.Plain();
    if (hasPivot) out = out.WithPivot(pivot);
    return true;
}

// The spellings must match those compared in ReadSpriteObject, or a written shape could not be
// read again. Image has no name, because its picture cannot be described by shape keys. With no
// default label, a compiler can warn when a new shape is left out.
const char* ShapeName(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::Box:
            return "Box";
        case SpriteShape::RoundedBox:
            return "RoundedBox";
        case SpriteShape::Circle:
            return "Circle";
        case SpriteShape::Capsule:
            return "Capsule";
        case SpriteShape::Ring:
            return "Ring";
        case SpriteShape::Polygon:
            return "Polygon";
        case SpriteShape::Image:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// ---- Sprite ----------------------------------------------------------------------------------

bool ContentValue<Sprite>::Read(const ContentJson& json, Sprite& out, ContentReader& reader) {
    // Cleared first, so null and the empty string both mean no sprite, and whatever `out` held
    // before is gone. Neither is remembered, as Write gives null for an empty sprite anyway.
    out = Sprite();
    if (json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty()))
        return true;
    if (json.is_string()) {
        // The scale of 100 equals the default for the object form, so "a.png" and {"file":
        // "a.png"} share one cached picture.
        if (!ReadPicture(json.get<std::string>(), 100, out, reader)) return false;
    } else if (json.is_object()) {
        if (!ReadSpriteObject(json, out, reader)) return false;
    } else {
        return reader.Expected("a picture name or a sprite object", json);
    }
    // Has to come last: the address that Write will look up is that of the finished sprite, after
    // plain and pivot were applied.
    Remember(out, json);
    return true;
}

// Tries three sources in turn: null for an empty sprite, the remembered JSON for one read from
// content, and otherwise keys built from the data, for sprites made in code. A picture that was
// not read from content comes out as null.
ContentJson ContentValue<Sprite>::Write(const Sprite& value, const ContentWriter&) {
    if (value.empty()) return nullptr;
    if (auto it = Cache().given.find(value.data()); it != Cache().given.end()) return it->second;
    const SpriteData& d = *value.data();
    const char* shape = ShapeName(d.shape);
    if (!shape) return nullptr;
    ContentJson json = {{"shape", shape}};
    // A polygon is defined by its points, so it gets those in place of a size.
    if (d.shape == SpriteShape::Polygon) {
        ContentJson points = ContentJson::array();
        for (Vector2 p : d.points) points.push_back({FloatForJson(p.x), FloatForJson(p.y)});
        json["points"] = std::move(points);
    } else {
        json["size"] = {FloatForJson(d.size.x), FloatForJson(d.size.y)};
    }
    if (d.shape == SpriteShape::RoundedBox) json["cornerRadius"] = FloatForJson(d.cornerRadius);
    if (d.shape == SpriteShape::Ring) json["thickness"] = FloatForJson(d.thickness);
    // Needs both outline and bands to be off; otherwise the key is left out, which reads as false.
    if (!d.style.outline && !d.style.bands) json["plain"] = true;
    // The middle is the usual pivot and is left unwritten. The comparison is exact, so even a
    // slight shift is kept.
    if (d.pivot.x != 0.5f || d.pivot.y != 0.5f)
        json["pivot"] = {FloatForJson(d.pivot.x), FloatForJson(d.pivot.y)};
    return json;
}

// ---- MinMax, gradients, bursts ---------------------------------------------------------------

bool ContentValue<MinMax>::Read(const ContentJson& json, MinMax& out, ContentReader& reader) {
    // Takes two forms: 3 for a fixed value, [1, 3] for a range. The length is checked before the
    // pair is read as a Vector2, so a list of three is reported in terms of min and max.
    if (json.is_number()) {
        float value = 0;
        if (!ContentValue<float>::Read(json, value, reader)) return false;
        out = MinMax(value);
        return true;
    }
    if (!json.is_array() || json.size() != 2)
        return reader.Expected("a number or [min, max]", json);
    Vector2 range;
    if (!ContentValue<Vector2>::Read(json, range, reader)) return false;
    out = MinMax(range.x, range.y);
    return true;
}

ContentJson ContentValue<MinMax>::Write(MinMax value, const ContentWriter&) {
    // Equal ends shrink to one number, so [2, 2] in content is written back as 2.
    if (value.min == value.max) return FloatForJson(value.min);
    return ContentJson::array({FloatForJson(value.min), FloatForJson(value.max)});
}

bool ContentValue<ColorGradient>::Read(const ContentJson& json, ColorGradient& out,
                                       ContentReader& reader) {
    // An empty list is accepted and leaves no keys. A bad key is reported and skipped while the
    // rest are still checked, so after a false return `out` may hold just the good ones.
    out = {};
    if (!json.is_array()) return reader.Expected("a list of {\"time\", \"color\"} keys", json);
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i) {
        ContentReader::At at(reader, i);
        const ContentJson& key = json[i];
        // Two entries with both names present means exactly these keys, so a stray third one is
        // refused.
        if (!key.is_object() || key.size() != 2 || !key.contains("time") ||
            !key.contains("color")) {
            ok = reader.Expected("{\"time\": 0..1, \"color\": ...}", key);
            continue;
        }
        ColorGradient::Key k;
        {
            ContentReader::At t(reader, "time");
            if (!ContentValue<float>::Read(key["time"], k.time, reader)) {
                ok = false;
                continue;
            }
            // Times may repeat but not go back, compared with the last key accepted: 0, 0.5, 0.5
            // passes, and a following 0.2 fails. The negated range test refuses NaN as well.
            if (!(k.time >= 0 && k.time <= 1) ||
                (!out.keys.empty() && k.time < out.keys.back().time)) {
                ok = reader.Expected("a time from 0 to 1, not before the key above", key["time"]);
                continue;
            }
        }
        ContentReader::At c(reader, "color");
        if (!ContentValue<Color>::Read(key["color"], k.color, reader)) {
            ok = false;
            continue;
        }
        out.keys.push_back(k);
    }
    return ok;
}

ContentJson ContentValue<ColorGradient>::Write(const ColorGradient& value,
                                               const ContentWriter& writer) {
    ContentJson keys = ContentJson::array();
    for (const ColorGradient::Key& k : value.keys)
        keys.push_back({{"time", FloatForJson(k.time)},
                        {"color", ContentValue<Color>::Write(k.color, writer)}});
    return keys;
}

bool ContentValue<ParticleBurst>::Read(const ContentJson& json, ParticleBurst& out,
                                       ContentReader& reader) {
    // The same exact-keys test as for gradient keys.
    if (!json.is_object() || json.size() != 2 || !json.contains("time") || !json.contains("count"))
        return reader.Expected("{\"time\": seconds, \"count\": particles}", json);
    {
        ContentReader::At t(reader, "time");
        if (!ContentValue<float>::Read(json["time"], out.time, reader)) return false;
    }
    ContentReader::At c(reader, "count");
    // Read into a local first, so a negative count never reaches `out`. The time has been stored
    // by then, and stays changed if the count fails.
    int32_t count = 0;
    if (!ContentValue<int32_t>::Read(json["count"], count, reader)) return false;
    if (count < 0) return reader.Expected("a count of 0 or more", json["count"]);
    out.count = count;
    return true;
}

ContentJson ContentValue<ParticleBurst>::Write(ParticleBurst value, const ContentWriter&) {
    return {{"time", FloatForJson(value.time)}, {"count", value.count}};
}

// ---- registration ----------------------------------------------------------------------------

void RegisterRenderComponents(ComponentRegistry& registry) {
    // The strings are what the registry is given as names, apart from the C++ identifiers. If a
    // member is renamed, change its pointer and leave the string, or content using the old name
    // stops matching.
    registry.RegisterEnum<ParticleEmitShape>("ParticleEmitShape",
                                             {{"Point", ParticleEmitShape::Point},
                                              {"Circle", ParticleEmitShape::Circle},
                                              {"Cone", ParticleEmitShape::Cone}});
    registry.RegisterEnum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});

    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size);

    // `bursts`, `colorOverLifetime` and `particleSprite` hold types converted above, so a change
    // to those readers changes what these fields accept.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Field("sortingLayer", &ParticleSystem::sortingLayer)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startAngularVelocity", &ParticleSystem::startAngularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorMax", &ParticleSystem::startColorMax)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("particleSprite", &ParticleSystem::particleSprite)
        .Field("collision", &ParticleSystem::collision)
        .Field("collidesWith", &ParticleSystem::collidesWith)
        .Field("bounce", &ParticleSystem::bounce)
        .Field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
        .Field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages);
}

}  // namespace crashlab
