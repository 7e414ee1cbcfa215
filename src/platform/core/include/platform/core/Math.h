/*
 * Value types for positions, rotations and colours that are copied freely and hold no shared
 * state. Vectors carry the arithmetic, and quaternions turn vectors through the product operator.
 * Angles given in degrees become quaternions in AngleAxis, which Euler calls once per axis, and
 * eulerAngles takes such a rotation apart again. Operations return new values, and only the
 * compound assignments change their object. Degenerate input to the normalizing functions and to
 * Inverse yields a zero vector or the identity, not a division by zero.
 */
#pragma once
// Small vector, quaternion and colour types with the engine conventions the game code expects:
// x to the right, y up, z the depth axis; angles in degrees at the API; positive rotation about z
// turns counter-clockwise on screen.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace crashlab {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not a rounding tolerance: added to 1.0f it changes nothing.
inline constexpr float Epsilon = 1.17549435e-38f;
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison per component, so results of different calculations may differ in the last
    // bit and compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Lengths of 1e-5 or less give the zero vector, so callers can't assume a unit result. {3,
        // 4} has length 5 and gives {0.6, 0.8}.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, with z = 0. The way back
    // is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping the arguments flips the sign. Cross(right, up) is {0, 0, 1}, which
    // is forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }

    // In a * b the right-hand rotation is applied first, then the left one.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expects a unit quaternion and doesn't normalize, so any other length distorts the result.
    // For 90 degrees about z and v = {1, 0, 0}, t is about {0, 1.414, 0}; t * w adds {0, 1, 0} and
    // the last cross product adds {-1, 0, 0}, giving {0, 1, 0}.
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u x v) + 2 u x (u x v), with u the vector part.
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    // The axis may have any length. A zero axis leaves the vector part zero, so the result turns
    // nothing whatever the angle.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z, then x, then y (degrees), the order the game's content assumes.
    static Quaternion Euler(float ex, float ey, float ez) {
        // The product applies its rightmost factor first, so z must stay last and y first;
        // eulerAngles relies on this same order.
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static constexpr Quaternion Inverse(const Quaternion& q) {
        // Dividing by the squared length makes this a true inverse for non-unit quaternions too.
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (n <= 0) return {};
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // q and -q are the same rotation, hence the absolute value. The cap at 1 keeps rounding
        // from pushing acos out of its domain.
        float d = std::min(std::abs(Dot(a, b)), 1.0f);
        // Angles below about 0.16 degrees read as exactly 0.
        return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    Quaternion normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Quaternion{x / n, y / n, z / n, w / n} : Quaternion{};
    }
    // Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
};

inline Vector3 Quaternion::eulerAngles() const {
    // The matrix terms below hold only for a unit quaternion.
    Quaternion q = normalized();
    // Rows of the rotation matrix that the z-x-y decomposition needs.
    float m01 = 2 * (q.x * q.y - q.z * q.w), m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m02 = 2 * (q.x * q.z + q.y * q.w), m10 = 2 * (q.x * q.y + q.z * q.w);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z), m12 = 2 * (q.y * q.z - q.x * q.w);
    float m20 = 2 * (q.x * q.z - q.y * q.w), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    (void)m01;
    float ex, ey, ez;
    // -m12 is the sine of the x angle; rounding could carry it just past 1, where asin returns
    // NaN.
    float s = std::clamp(-m12, -1.0f, 1.0f);
    // asin only covers -90 to 90, so a larger x comes back as an equivalent triple: Euler(100, 0,
    // 0) reads as about (80, 180, 180).
    ex = std::asin(s);
    if (std::abs(s) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90, y and z turn about the same line and can't be told apart. The
        // whole turn goes to y: Euler(90, 30, 10) reads as about (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * Mathf::Rad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in
        // range. -30 simply becomes 330.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Maps 0..255 onto 0..1, so 255 is exactly 1 and 128 about 0.502.
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended separately and colours aren't weighted by it: halfway from white to
        // clear is {0.5, 0.5, 0.5, 0.5}, a half-transparent grey.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

}  // namespace crashlab
