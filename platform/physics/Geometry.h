// World-space geometry of the 2D colliders: point tests, overlap tests and bounds of boxes and circles.
// Pure functions over value types; Box2D's collision functions do the exact work behind them.
#pragma once
#include <algorithm>
#include <limits>

#include "platform/core/Math.h"

namespace eng::phys {

/// A collider as the engine sees it at one moment: its local shape plus its object's world transform.
struct ShapeDesc {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  /// Centre of the shape in the object's local space (scaled, mirrored and turned with the object).
  Vec2 offset;
  /// Box width and height in local units (sign ignored). Unused by circles.
  Vec2 size{1, 1};
  /// Circle radius in local units. Unused by boxes.
  float radius = 0.5f;
  /// World position of the object; z is ignored.
  Vec3 position;
  /// World (lossy) scale of the object. A box's half extents are |size * scale| / 2; a circle's radius
  /// is radius * max(|scale.x|, |scale.y|).
  Vec2 scale{1, 1};
  /// World z rotation of the object in degrees, counter-clockwise.
  float rotationDeg = 0;
};

/// Axis-aligned bounds in world units. Inverted (min > max) when the shape is degenerate.
struct Aabb {
  Vec2 min, max;
  /// True for the bounds of a degenerate shape: they contain and touch nothing.
  bool empty() const { return !(min.x <= max.x && min.y <= max.y); }
};

/// A shape resolved to world space: centre, turn and world extents. Resolve once with `toWorld` and test
/// many times when the same collider is tested against many points or shapes.
struct WorldShape {
  ShapeDesc::Kind kind = ShapeDesc::Kind::Box;
  /// False for degenerate input (a zero extent or radius, a zero scale, NaN or infinity anywhere, or a
  /// shape so large that its bounds overflow a float):
  /// such a shape contains no point, overlaps nothing and has empty bounds.
  bool valid = false;
  Vec2 center;
  /// Cosine and sine of the world turn.
  float cos = 1, sin = 0;
  /// Box half extents along its own axes (world units).
  Vec2 halfExtents;
  /// Circle radius (world units).
  float radius = 0;
};

/// Resolves a collider to world space. Never fails: degenerate input gives `valid == false`.
WorldShape toWorld(const ShapeDesc& shape);

/// Points closer to a box's or circle's boundary than this, relative to the size of the coordinates
/// involved (1e-5 × max(1, largest magnitude)), count as on the boundary, so a point computed to lie
/// exactly on an edge stays inside despite float rounding of the turn. At 100 pixels per unit and
/// coordinates below 10 this is under a hundredth of a pixel.
inline constexpr float kEdgeTolerance = 1e-5f;

/// True when the world point lies inside the shape or on its boundary (see kEdgeTolerance).
/// A degenerate shape or a non-finite point contains nothing.
bool containsPoint(const ShapeDesc& shape, Vec2 worldPoint);
bool containsPoint(const WorldShape& shape, Vec2 worldPoint);

/// True when the two shapes overlap, by b2TestOverlap's rule: the gap between them is below
/// 10 × FLT_EPSILON (about 1.2e-6 world units), so shapes that merely touch overlap too.
/// Boxes are exact (no rounding skin). A degenerate shape overlaps nothing.
bool overlaps(const ShapeDesc& a, const ShapeDesc& b);
bool overlaps(const WorldShape& a, const WorldShape& b);

/// A box with no turn: its overlaps need no Box2D iteration.
inline bool unturnedBox(const WorldShape& w) { return w.kind == ShapeDesc::Kind::Box && w.cos == 1 && w.sin == 0; }

/// `overlaps` for two valid unturned boxes: the distance between the boxes whose corners Box2D would place
/// (b's rounded to float relative to a's centre), computed exactly, against Box2D's touching gap.
inline bool unturnedBoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const Vec2 d = b.center - a.center;
  const double gapX = std::max(static_cast<double>(d.x - b.halfExtents.x) - a.halfExtents.x,
                               -static_cast<double>(a.halfExtents.x) - static_cast<double>(d.x + b.halfExtents.x));
  const double gapY = std::max(static_cast<double>(d.y - b.halfExtents.y) - a.halfExtents.y,
                               -static_cast<double>(a.halfExtents.y) - static_cast<double>(d.y + b.halfExtents.y));
  const double gx = std::max(gapX, 0.0), gy = std::max(gapY, 0.0);
  constexpr double touch = 10.0 * static_cast<double>(std::numeric_limits<float>::epsilon());
  return gx * gx + gy * gy < touch * touch;
}

/// Tight world bounds of the shape; `empty()` for a degenerate shape.
Aabb bounds(const ShapeDesc& shape);
Aabb bounds(const WorldShape& shape);

}  // namespace eng::phys
