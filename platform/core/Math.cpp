/*
 * Angle helpers and a float to double conversion that goes through decimal text; they share no
 * state.
 */
#include "platform/core/Math.h"

#include <charconv>

namespace eng {

float normalizeAngle(float deg) {
  float a = std::fmod(deg, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-9 becomes exactly 360 when 360 is added, which would break the
  // half-open range.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Quat quatFromEuler(Vec3 e) {
  constexpr float k = 3.14159265358979f / 360.0f;  // half angle in radians
  float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
  float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
  float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
  // Rotation order z, x, y (q = qy * qx * qz).
  Quat q;
  q.w = cy * cx * cz + sy * sx * sz;
  q.x = cy * sx * cz + sy * cx * sz;
  q.y = sy * cx * cz - cy * sx * sz;
  q.z = cy * cx * sz - sy * sx * cz;
  return q;
}

double decimalOf(float v) {
  if (!std::isfinite(v)) return v;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  // If the text step fails, d keeps the plain widened value.
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

}  // namespace eng
