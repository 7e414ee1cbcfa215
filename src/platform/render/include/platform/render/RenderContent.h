#pragma once
// Sprite renderers and particle systems in object templates, e.g. a dust puff:
//
//   {"type": "ParticleSystem", "looping": false, "duration": 0.5, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 8}], "startSpeed": [1, 3], "startColor": "#9AA3AD",
//    "colorOverLifetime": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}],
//    "particleSprite": "effects/puff.svg"}
//
// Sprites are written as a picture file below the content folder's "sprites/" folder
// ("effects/puff.svg", .svg or .png), or as an object: {"file": ..., "pixelsPerUnit": 100,
// "pivot": [0.5, 0.5]} for a picture, {"shape": "Circle", "size": [1, 1], "plain": true} for a
// shape (Box, RoundedBox with "cornerRadius", Circle, Capsule, Ring with "thickness", Polygon with
// "points"; "plain" drops the outline and bands). A picture that is missing or does not decode is
// an error of the template, found when it is loaded.
//
// Random ranges (MinMax) are a number or [min, max]; gradients a list of {"time", "color"} keys
// in ascending time; bursts a list of {"time", "count"}.
#include "platform/content/ContentValue.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

namespace crashlab {

class ComponentRegistry;

template <>
struct ContentValue<Sprite> : PlainContentValue<Sprite> {
    static bool Read(const ContentJson& json, Sprite& out, ContentReader& reader);
    // Sprites read from content are written as they were given; shapes made in code by their
    // description; pictures made in code cannot be named and are written as null.
    static ContentJson Write(const Sprite& value, const ContentWriter&);
};

template <>
struct ContentValue<MinMax> : PlainContentValue<MinMax> {
    static bool Read(const ContentJson& json, MinMax& out, ContentReader& reader);
    static ContentJson Write(MinMax value, const ContentWriter&);
};

template <>
struct ContentValue<ColorGradient> : PlainContentValue<ColorGradient> {
    static bool Read(const ContentJson& json, ColorGradient& out, ContentReader& reader);
    static ContentJson Write(const ColorGradient& value, const ContentWriter&);
};

template <>
struct ContentValue<ParticleBurst> : PlainContentValue<ParticleBurst> {
    static bool Read(const ContentJson& json, ParticleBurst& out, ContentReader& reader);
    static ContentJson Write(ParticleBurst value, const ContentWriter&);
};

// Registers SpriteRenderer and ParticleSystem with their content fields and enums; the program
// calls it once at start-up.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace crashlab
