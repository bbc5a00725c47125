#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

// Component-wise product, used to scale local offsets by a parent's scale.
inline Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Distance in the x/y plane only; depth never matters for the column.
inline float PlanarDistance(Vec3 a, Vec3 b) {
    return (a.xy() - b.xy()).Length();
}

// Colour components run from 0 to 1; alpha may be held above 1 (drawn as opaque).
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color a, Color b) = default;
};

inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Nearest integer; an exact half goes to the even neighbour (2.5 -> 2, -0.5 -> 0).
inline int64_t RoundToInt(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

}  // namespace engine
