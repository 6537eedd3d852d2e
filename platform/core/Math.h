// Small value types of the 2D scene: vectors, colours, quaternions.
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec2 xy() const { return {x, y}; }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

/// Colour as four 32-bit floats, each 0 to 1. Only drawing converts to bytes.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

/// Euler angles in degrees (applied z, then x, then y, as the editor's convention) to a quaternion.
Quat quatFromEuler(Vec3 eulerDeg);
/// Angle in degrees normalised to [0, 360).
float normalizeAngle(float deg);

/// The decimal number a float was written as (its shortest round-trip text), in double: 0.02f gives
/// 0.02, not 0.0199999996. Game time adds frame lengths and delays this way, so that sums of frames
/// meet authored durations however long the run.
double decimalOf(float v);

}  // namespace eng
