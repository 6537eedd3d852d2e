/*
 * Checks the 2D shape geometry: point containment, overlap, bounds and the rejection of unusable
 * shapes. The tests are mostly tables of named rows, and a loop feeds each row to the functions
 * under test, with the row's name traced so that a failure can be found. A ShapeDesc is placed by
 * scaling its offset, turning it and then adding the position, and many rows come in pairs, one
 * just inside a limit and one just outside. Shapes that cannot be used must come out of toWorld as
 * invalid, have empty bounds and meet nothing.
 */
#include "platform/physics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace eng::phys {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The braces fill ShapeDesc by position, in the order kind, offset, size, radius, position, scale,
// rotation. The offset is the last parameter but the second field, so a change to the struct's
// field order has to be repeated here and in circle().
ShapeDesc box(Vec2 size, Vec2 pos = {}, float rot = 0, Vec2 scale = {1, 1}, Vec2 offset = {}) {
  return {ShapeDesc::Kind::Box, offset, size, 0, {pos.x, pos.y, 0}, scale, rot};
}

ShapeDesc circle(float r, Vec2 pos = {}, float rot = 0, Vec2 scale = {1, 1}, Vec2 offset = {}) {
  return {ShapeDesc::Kind::Circle, offset, {}, r, {pos.x, pos.y, 0}, scale, rot};
}

// A point given in a box's own axes (origin at its centre, units of the world), placed in the world with
// double precision: the reference the float geometry is checked against.
Vec2 inBoxFrame(Vec2 centre, float rotDeg, Vec2 local) {
  // Positive angles turn counter-clockwise: at 90 degrees c is 0 and s is 1, so local (1, 0) lands
  // at centre + (0, 1). The result is rounded to float only once, at the end, which keeps the
  // reference point as close to the true boundary as a float can be.
  const double r = rotDeg * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(centre.x + c * local.x - s * local.y),
          static_cast<float>(centre.y + s * local.x + c * local.y)};
}

struct PointCase {
  std::string name;
  ShapeDesc shape;
  Vec2 point;
  bool inside;
};

TEST(Geometry, ContainsPoint) {
  // Half diagonal of a 2 x 2 box; the tilted box has half extents (1.5, 1).
  const float h = std::sqrt(2.0f);
  const ShapeDesc tilted = box({3, 1}, {4, -2}, 30, {1, 2});
  // Worked rows: a 2 x 1 box at (3, 2) turned by 90 spans x 2.5 to 3.5 and y 1 to 3, so (3.9, 2)
  // is outside although the unturned box would reach x = 4. With scale (-2, 1), offset (1, 0) puts
  // the centre at (-2, 0) and the box spans x -3 to -1. A circle of radius 0.5 under scale (1, 3)
  // gets radius 1.5; the point (3.1, 3.1) is about 1.56 from its centre, outside the circle but
  // inside its bounds.
  const std::vector<PointCase> cases = {
      {"unit box centre", box({1, 1}), {0, 0}, true},
      {"unit box corner is boundary", box({1, 1}), {0.5f, 0.5f}, true},
      {"unit box edge is boundary", box({1, 1}), {0.5f, 0.1f}, true},
      {"unit box just past edge", box({1, 1}), {0.501f, 0}, false},
      {"90 turns a wide box tall", box({2, 1}, {3, 2}, 90), {3.45f, 2.95f}, true},
      {"90 box misses where unturned hits", box({2, 1}, {3, 2}, 90), {3.9f, 2}, false},
      {"90 box corner is boundary", box({2, 1}, {3, 2}, 90), {3.5f, 3}, true},
      {"long 90 box far corner is boundary", box({1000, 0.01f}, {}, 90), {0.005f, 500}, true},
      {"450 is 90", box({2, 1}, {}, 450), {0, 0.9f}, true},
      {"-270 is 90", box({2, 1}, {}, -270), {0.9f, 0}, false},
      {"45 box near its corner, inside", box({2, 2}, {}, 45), {h - 0.01f, 0}, true},
      {"45 box near its corner, outside", box({2, 2}, {}, 45), {h + 0.01f, 0}, false},
      {"45 box misses an unturned corner", box({2, 2}, {}, 45), {0.9f, 0.9f}, false},
      {"45 box holds inner diagonal", box({2, 2}, {}, 45), {0.7f, 0.7f}, true},
      {"45 box edge is boundary", box({2, 2}, {}, 45), inBoxFrame({}, 45, {1, 0.3f}), true},
      {"45 box just past edge", box({2, 2}, {}, 45), inBoxFrame({}, 45, {1.001f, 0.3f}), false},
      {"scaled turned box corner", tilted, inBoxFrame({4, -2}, 30, {1.5f, 1}), true},
      {"scaled turned box inner corner", tilted, inBoxFrame({4, -2}, 30, {1.49f, 0.99f}), true},
      {"scaled turned box past long side", tilted, inBoxFrame({4, -2}, 30, {0, 1.001f}), false},
      {"scaled turned box past short side", tilted, inBoxFrame({4, -2}, 30, {1.501f, 0}), false},
      {"scaled box", box({1, 1}, {}, 0, {3, 0.5f}), {1.4f, 0.2f}, true},
      {"scaled box thin side", box({1, 1}, {}, 0, {3, 0.5f}), {1.4f, 0.3f}, false},
      {"mirrored offset", box({1, 1}, {}, 0, {-2, 1}, {1, 0}), {-2.9f, 0}, true},
      {"mirrored offset not on the unmirrored side", box({1, 1}, {}, 0, {-2, 1}, {1, 0}), {2, 0}, false},
      {"mirrored offset corner", box({1, 1}, {}, 0, {-2, 1}, {1, 0}), {-1, 0.5f}, true},
      {"offset turns with the object", box({1, 1}, {5, 5}, 90, {1, 1}, {1, 0}), {5, 6.4f}, true},
      {"offset not left unturned", box({1, 1}, {5, 5}, 90, {1, 1}, {1, 0}), {6, 5}, false},
      {"offset turns counter-clockwise", box({1, 1}, {}, 90, {1, 1}, {0, 1}), {-1, 0.4f}, true},
      {"offset does not turn clockwise", box({1, 1}, {}, 90, {1, 1}, {0, 1}), {1, 0}, false},
      {"circle takes the larger scale", circle(0.5f, {2, 2}, 0, {1, 3}), {3.4f, 2}, true},
      {"circle boundary", circle(0.5f, {2, 2}, 0, {1, 3}), {3.5f, 2}, true},
      {"circle past boundary", circle(0.5f, {2, 2}, 0, {1, 3}), {3.51f, 2}, false},
      {"circle is round, not its bounds", circle(0.5f, {2, 2}, 0, {1, 3}), {3.1f, 3.1f}, false},
      {"circle offset turned", circle(0.5f, {}, 90, {1, 1}, {1, 0}), {0, 1.5f}, true},
      {"circle offset turned, side boundary", circle(0.5f, {}, 90, {1, 1}, {1, 0}), {-0.5f, 1}, true},
      {"circle offset not left unturned", circle(0.5f, {}, 90, {1, 1}, {1, 0}), {1, 0}, false},
      {"circle offset mirrored and scaled", circle(0.25f, {}, 0, {-1, 2}, {2, 1}), {-2, 2.45f}, true},
      {"circle offset mirrored, not unmirrored", circle(0.25f, {}, 0, {-1, 2}, {2, 1}), {2, 2}, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(containsPoint(c.shape, c.point), c.inside);
    // The overload for an already converted shape has to give the same answer as the one that
    // takes the description, boundary points included, so callers may convert once and test many
    // points.
    EXPECT_EQ(containsPoint(toWorld(c.shape), c.point), c.inside);
  }
}

struct OverlapCase {
  std::string name;
  ShapeDesc a, b;
  bool overlap;
};

TEST(Geometry, Overlaps) {
  const ShapeDesc unit = box({1, 1});
  // The diamond has its corners at distance sqrt(2) on the axes, the mirrored box spans x in [-3, -1],
  // the turned circle sits at (0, 1).
  const ShapeDesc diamond = box({2, 2}, {}, 45);
  const ShapeDesc mirrored = box({1, 1}, {}, 0, {-2, 1}, {1, 0});
  const ShapeDesc turnedCircle = circle(0.5f, {}, 90, {1, 1}, {1, 0});
  // The touching rows fix the tolerance from both sides: corners about 0.7e-6 apart still count as
  // touching, while corners about 1.35e-6 apart do not. The distance is measured between the
  // nearest points, not per axis. For the diamond, whose corner is at x = 1.414, a unit box at 1.9
  // starts at 1.4 and hits, and one at 1.95 starts at 1.45 and misses. A circle of 0.5 at (1.3,
  // 1.3) is 0.42 from the corner (1, 1) and hits; at (1.4, 1.4) it is 0.57 away and misses.
  const std::vector<OverlapCase> cases = {
      {"boxes apart", unit, box({1, 1}, {1.5f, 0}), false},
      {"boxes overlapping", unit, box({1, 1}, {0.9f, 0.3f}), true},
      {"boxes touching edges", unit, box({1, 1}, {1, 0}), true},
      {"boxes touching corners", unit, box({1, 1}, {1, 1}), true},
      {"boxes a hair apart", unit, box({1, 1}, {1.001f, 0}), false},
      {"boxes closer than Box2D's touching gap", unit, box({1, 1}, {1.0000005f, 0}), true},
      {"boxes just past Box2D's touching gap", unit, box({1, 1}, {1.0000015f, 0}), false},
      {"corners within the touching gap", unit, box({1, 1}, {1.0000005f, -1.0000005f}), true},
      // Each axis alone is within the gap, the corners' distance is not.
      {"corners past the touching gap", unit, box({1, 1}, {1.000001f, 1.000001f}), false},
      {"turned box reaches further", diamond, box({1, 1}, {1.9f, 0}), true},
      {"same box unturned does not", box({2, 2}), box({1, 1}, {1.9f, 0}), false},
      {"turned box corner short of a box", diamond, box({1, 1}, {1.95f, 0}), false},
      {"turned boxes corner to corner", box({1, 1}, {}, 45), box({1, 1}, {1.4f, 0}, 45), true},
      {"turned boxes corners apart", box({1, 1}, {}, 45), box({1, 1}, {1.45f, 0}, 45), false},
      {"90 stick hits above", box({4, 0.2f}, {}, 90), box({1, 1}, {0, 1.8f}), true},
      {"90 stick misses beside", box({4, 0.2f}, {}, 90), box({1, 1}, {1, 0}), false},
      {"mirrored offset box", mirrored, box({1, 1}, {-3.4f, 0}), true},
      {"mirrored offset box not unmirrored", mirrored, box({1, 1}, {1.5f, 0}), false},
      {"circle near box corner", box({2, 2}), circle(0.5f, {1.3f, 1.3f}), true},
      {"circle off box corner, bounds overlap", box({2, 2}), circle(0.5f, {1.4f, 1.4f}), false},
      {"circle touching box edge", box({2, 2}), circle(0.5f, {1.5f, 0}), true},
      {"circle at turned box corner", diamond, circle(0.3f, {1.6f, 0}), true},
      {"circle short of turned box corner", diamond, circle(0.3f, {1.8f, 0}), false},
      {"circle at turned box edge", diamond, circle(0.3f, {0.9f, 0.9f}), true},
      {"circle off turned box edge", diamond, circle(0.3f, {0.95f, 0.95f}), false},
      {"circles, turned offset, apart", turnedCircle, circle(0.5f, {0, 2.1f}), false},
      {"circles, turned offset, overlapping", turnedCircle, circle(0.5f, {0, 1.9f}), true},
      {"circles, scaled, overlapping", circle(0.5f, {}, 0, {2, 1}), circle(0.5f, {1.4f, 0}), true},
      {"circles, scaled, apart", circle(0.5f, {}, 0, {2, 1}), circle(0.5f, {1.6f, 0}), false},
      {"circles touching", circle(0.5f), circle(0.5f, {1, 0}), true},
      {"circles a hair apart", circle(0.5f), circle(0.5f, {1.001f, 0}), false},
      {"far from the origin", box({1, 1}, {1000, 1000}, 30), circle(0.5f, {1000.9f, 1000}), true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap);
    // Swapping the arguments must not change the answer. This matters most for the mixed rows,
    // where a box and a circle can arrive in either order.
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
  }
}

struct BoundsCase {
  std::string name;
  ShapeDesc shape;
  Aabb expected;
};

TEST(Geometry, Bounds) {
  const float h = std::sqrt(2.0f);
  // In the last row the offset (1, 0) is scaled to (2, 0) and turned to (0, 2), and the radius
  // grows to 1, which gives x -1 to 1 and y 1 to 3.
  const std::vector<BoundsCase> cases = {
      {"turned 45", box({2, 2}, {1, 1}, 45), {{1 - h, 1 - h}, {1 + h, 1 + h}}},
      {"turned 90", box({2, 1}, {3, 2}, 90), {{2.5f, 1}, {3.5f, 3}}},
      {"mirrored offset", box({1, 1}, {}, 0, {-2, 1}, {1, 0}), {{-3, -0.5f}, {-1, 0.5f}}},
      {"circle offset turned scaled", circle(0.5f, {}, 90, {2, 2}, {1, 0}), {{-1, 1}, {1, 3}}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Aabb b = bounds(c.shape);
    // Empty bounds are the mark of an unusable shape, so a valid one must never report them.
    EXPECT_FALSE(b.empty());
    // The tolerance leaves room for float rounding in the sine, cosine and square root; these
    // checks therefore do not settle whether touching shapes keep touching bounds.
    EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f);
    EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f);
    EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f);
    EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f);
  }
}

struct DegenerateCase {
  std::string name;
  ShapeDesc shape;
};

TEST(Geometry, DegenerateShapesContainAndTouchNothing) {
  // Large and centred on the origin, so that a degenerate shape lying there would be reported as a
  // hit if its validity were ignored.
  const ShapeDesc everything = box({100, 100});
  // Finite inputs can still be unusable. The box of 3e38 turned by 45 reaches about 2.1e38 from a
  // centre at 3e38, and the sum of 5.1e38 is beyond the largest float, about 3.4e38. The circle at
  // -3e38 overflows in the same way on the negative side.
  const std::vector<DegenerateCase> cases = {
      {"zero size", box({0, 0})},
      {"zero width", box({0, 1})},
      {"zero height", box({1, 0})},
      {"zero scale", box({1, 1}, {}, 0, {0, 0})},
      {"zero x scale", box({1, 1}, {}, 0, {0, 1})},
      {"infinite size", box({kInf, 1})},
      {"NaN size", box({kNaN, 1})},
      {"bounds beyond float range", box({3e38f, 3e38f}, {3e38f, 0}, 45)},
      {"circle beyond float range", circle(3e38f, {-3e38f, 0})},
      {"NaN position", box({1, 1}, {kNaN, 0})},
      {"infinite position", box({1, 1}, {0, kInf})},
      {"NaN rotation", box({1, 1}, {}, kNaN)},
      {"infinite rotation", box({1, 1}, {}, kInf)},
      {"NaN scale", box({1, 1}, {}, 0, {kNaN, 1})},
      {"NaN offset", box({1, 1}, {}, 0, {1, 1}, {kNaN, 0})},
      {"zero radius", circle(0)},
      {"negative radius", circle(-1)},
      {"NaN radius", circle(kNaN)},
      {"circle zero scale", circle(1, {}, 0, {0, 0})},
      {"circle NaN position", circle(1, {kNaN, kNaN})},
      {"circle infinite offset", circle(1, {}, 0, {1, 1}, {kInf, 0})},
  };
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(toWorld(c.shape).valid);
    // The origin is the very centre of many of these shapes, where a plain distance test would
    // pass: a zero radius gives 0 <= 0, and a radius of -1 becomes 1 once squared, which would
    // also take in the second point.
    EXPECT_FALSE(containsPoint(c.shape, {0, 0}));
    EXPECT_FALSE(containsPoint(c.shape, {0.1f, 0.1f}));
    EXPECT_FALSE(overlaps(c.shape, everything));
    EXPECT_FALSE(overlaps(everything, c.shape));
    // Even a shape compared with itself, at distance zero, must not count as overlapping.
    EXPECT_FALSE(overlaps(c.shape, c.shape));
    EXPECT_TRUE(bounds(c.shape).empty());
  }
}

TEST(Geometry, NonFinitePointIsOutside) {
  // Comparisons with NaN are false, so a test that only looks for "too far out" would let such a
  // point in. Infinite coordinates can turn into NaN as well: in the frame of a turned box, (-inf,
  // -inf) leads to infinity minus infinity.
  for (Vec2 p : {Vec2{kNaN, 0}, Vec2{0, kNaN}, Vec2{kInf, 0}, Vec2{-kInf, -kInf}}) {
    EXPECT_FALSE(containsPoint(box({100, 100}, {}, 30), p));
    EXPECT_FALSE(containsPoint(circle(100), p));
  }
}

TEST(Geometry, TinyButValidShapesStillWork) {
  // A circle squashed flat on one axis keeps its radius (larger scale wins).
  EXPECT_TRUE(containsPoint(circle(1, {}, 0, {0, 1}), {0.9f, 0}));
  // The size is far below the spacing of floats near 2 and 3, so corners computed in world
  // coordinates round to the centre, and the area of 1e-40 is below the normal float range. The
  // shape must still count as valid, since its sides are not zero.
  const ShapeDesc speck = box({1e-20f, 1e-20f}, {2, 3}, 17);
  // Stops the test here if the speck is rejected; otherwise the final check would pass for the
  // wrong reason, because an invalid shape overlaps nothing.
  ASSERT_TRUE(toWorld(speck).valid);
  EXPECT_TRUE(containsPoint(speck, {2, 3}));
  EXPECT_TRUE(overlaps(speck, box({1, 1}, {2.2f, 3})));
  EXPECT_FALSE(overlaps(speck, box({1, 1}, {4, 3})));
}

}  // namespace
}  // namespace eng::phys
