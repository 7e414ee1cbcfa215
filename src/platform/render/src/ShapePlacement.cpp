#include "ShapePlacement.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace crashlab {
namespace {

constexpr float kTwoPi = 2 * Mathf::PI;
constexpr float kScaleSteps = 512;  // per doubling

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::int32_t LogStep(float scale) {
    return static_cast<std::int32_t>(std::lround(std::log2(scale) * kScaleSteps));
}
float FromLogStep(std::int32_t step) {
    return std::exp2(static_cast<float>(step) / kScaleSteps);
}

}  // namespace

std::size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(k.sprite);
    mix(std::bit_cast<std::uint32_t>(k.pivotX) |
        (std::uint64_t{std::bit_cast<std::uint32_t>(k.pivotY)} << 32) |
        (std::uint64_t{k.style} << 30));
    mix(k.tint);
    mix(static_cast<std::uint32_t>(k.saturationStep) | (std::uint64_t{k.mirrored} << 32));
    mix(static_cast<std::uint32_t>(k.outline));
    mix(static_cast<std::uint32_t>(k.angleSteps) |
        (std::uint64_t{static_cast<std::uint32_t>(k.angle)} << 32));
    mix(static_cast<std::uint32_t>(k.scaleX) |
        (std::uint64_t{static_cast<std::uint32_t>(k.scaleY)} << 32));
    mix(static_cast<std::uint32_t>(k.shear));
    return static_cast<std::size_t>(h);
}

std::optional<ShapePlacement> PlaceShape(const SpriteData& shape, const Affine2& map, Color tint,
                                         int saturationStep, float outlinePixels) {
    // The map's columns are where the local x and y axes go: x along u at length sx, y as a
    // part k·sx along u and a part sy across it (negative when the shape is mirrored).
    const float sx = std::hypot(map.a, map.b);
    if (!(sx > 1e-4f) || !std::isfinite(sx)) return std::nullopt;
    const float ux = map.a / sx, uy = map.b / sx;
    const float k = (ux * map.c + uy * map.d) / sx;
    const float sy = ux * map.d - uy * map.c;
    if (!(std::abs(sy) > 1e-4f) || !std::isfinite(sy) || !std::isfinite(k)) return std::nullopt;

    ShapePlacement out;
    ShapeKey& key = out.key;
    key.sprite = shape.id;
    key.pivotX = shape.pivot.x;
    key.pivotY = shape.pivot.y;
    key.style =
        static_cast<std::uint8_t>((shape.style.outline ? 1 : 0) | (shape.style.bands ? 2 : 0));
    key.tint = std::uint32_t{Channel(tint.r)} << 24 | std::uint32_t{Channel(tint.g)} << 16 |
               std::uint32_t{Channel(tint.b)} << 8 | Channel(tint.a);
    key.saturationStep = saturationStep;
    key.outline = static_cast<std::int32_t>(std::lround(outlinePixels * 64));
    key.scaleX = LogStep(sx);
    key.scaleY = LogStep(std::abs(sy));
    key.mirrored = sy < 0;
    key.shear = static_cast<std::int32_t>(std::lround(k * kScaleSteps));
    // Enough angle steps that a point at the shape's far edge moves by at most a third of a
    // pixel between two of them: a power of two from the shape's extent in pixels.
    const float extent =
        std::max(shape.size.x * sx, shape.size.y * std::abs(sy)) * (1 + std::abs(k));
    const auto wanted =
        static_cast<std::uint32_t>(std::clamp(kTwoPi * extent * 1.5f, 64.0f, 16384.0f));
    key.angleSteps = static_cast<std::int32_t>(std::bit_ceil(wanted));
    const float turns = std::atan2(uy, ux) / kTwoPi;
    key.angle = static_cast<std::int32_t>(std::lround(turns * key.angleSteps));
    key.angle = ((key.angle % key.angleSteps) + key.angleSteps) % key.angleSteps;

    const float angle = kTwoPi * static_cast<float>(key.angle) / key.angleSteps;
    const float qx = FromLogStep(key.scaleX);
    const float qy = FromLogStep(key.scaleY) * (key.mirrored ? -1.0f : 1.0f);
    const float qk = static_cast<float>(key.shear) / kScaleSteps * qx;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Column x: qx·u; column y: qk·u + qy·u⊥ with u⊥ = (-sn, cs).
    out.linear = {qx * cs, qx * sn, qk * cs - qy * sn, qk * sn + qy * cs, 0, 0};
    out.pivotX = static_cast<int>(std::lround(map.tx));
    out.pivotY = static_cast<int>(std::lround(map.ty));
    return out;
}

}  // namespace crashlab
