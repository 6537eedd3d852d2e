#include "platform/physics/Geometry.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng::phys {
namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// In double so that quarter turns come out exact to float precision (cos 90 is 6e-17, not 4e-8).
void turn(float deg, float& c, float& s) {
  if (deg == 0) {  // most colliders: the same figures as below, without the trigonometry
    c = 1;
    s = 0;
    return;
  }
  const double r = std::fmod(static_cast<double>(deg), 360.0) * std::numbers::pi / 180.0;
  c = static_cast<float>(std::cos(r));
  s = static_cast<float>(std::sin(r));
}

// A valid world shape as a Box2D shape centred at `center` (world minus whatever origin the caller picked),
// grown by `grow` on every side. Only ever built from valid shapes: Box2D asserts on degenerate ones.
class B2Form {
 public:
  B2Form(const WorldShape& w, Vec2 center, float grow) : circle_(w.kind == ShapeDesc::Kind::Circle) {
    xf.p.Set(center.x, center.y);
    xf.q.c = w.cos;
    xf.q.s = w.sin;
    if (circle_) {
      circleShape_.m_p.SetZero();
      circleShape_.m_radius = w.radius + grow;
    } else {
      polygon_.SetAsBox(w.halfExtents.x + grow, w.halfExtents.y + grow);
      // Box2D's default polygon skin would make boxes 0.01 units fatter than drawn in overlap tests
      // (but not in point tests); the colliders are exact boxes.
      polygon_.m_radius = 0;
    }
  }
  const b2Shape* shape() const {
    return circle_ ? static_cast<const b2Shape*>(&circleShape_) : static_cast<const b2Shape*>(&polygon_);
  }
  b2Transform xf;

 private:
  bool circle_;
  b2PolygonShape polygon_;
  b2CircleShape circleShape_;
};

float largestExtent(const WorldShape& w) {
  return w.kind == ShapeDesc::Kind::Circle ? w.radius : std::max(w.halfExtents.x, w.halfExtents.y);
}

}  // namespace

WorldShape toWorld(const ShapeDesc& d) {
  WorldShape w;
  w.kind = d.kind;
  const Vec2 pos = d.position.xy();
  if (!finite(pos) || !finite(d.scale) || !finite(d.offset) || !std::isfinite(d.rotationDeg)) return w;
  turn(d.rotationDeg, w.cos, w.sin);
  // Local offset goes through scale (mirroring with a negative one), then the turn.
  const Vec2 local{d.offset.x * d.scale.x, d.offset.y * d.scale.y};
  w.center = {pos.x + w.cos * local.x - w.sin * local.y, pos.y + w.sin * local.x + w.cos * local.y};
  if (!finite(w.center)) return w;
  float reach;
  if (d.kind == ShapeDesc::Kind::Box) {
    w.halfExtents = {std::fabs(d.size.x * d.scale.x) * 0.5f, std::fabs(d.size.y * d.scale.y) * 0.5f};
    // Written so that NaN fails too.
    w.valid = w.halfExtents.x > 0 && w.halfExtents.y > 0;
    reach = w.halfExtents.x + w.halfExtents.y;
  } else {
    w.radius = d.radius * std::max(std::fabs(d.scale.x), std::fabs(d.scale.y));
    w.valid = w.radius > 0;
    reach = w.radius;
  }
  // A shape whose bounds would overflow a float is no shape either: infinite bounds would break sorting.
  w.valid = w.valid && std::isfinite(std::fabs(w.center.x) + std::fabs(w.center.y) + reach);
  return w;
}

bool containsPoint(const WorldShape& w, Vec2 p) {
  if (!w.valid || !finite(p)) return false;
  const float magnitude = std::max(
      {1.0f, std::fabs(w.center.x), std::fabs(w.center.y), std::fabs(p.x), std::fabs(p.y), largestExtent(w)});
  // Tested in a frame centred on the shape, where the coordinates are smallest.
  const B2Form form(w, {0, 0}, kEdgeTolerance * magnitude);
  return form.shape()->TestPoint(form.xf, b2Vec2(p.x - w.center.x, p.y - w.center.y));
}

bool containsPoint(const ShapeDesc& shape, Vec2 worldPoint) {
  return containsPoint(toWorld(shape), worldPoint);
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
  if (!a.valid || !b.valid) return false;
  if (unturnedBox(a) && unturnedBox(b)) return unturnedBoxesOverlap(a, b);
  // Relative to a's centre, so that far-out scenes keep their precision.
  const B2Form fa(a, {0, 0}, 0);
  const B2Form fb(b, b.center - a.center, 0);
  return b2TestOverlap(fa.shape(), 0, fb.shape(), 0, fa.xf, fb.xf);
}

bool overlaps(const ShapeDesc& a, const ShapeDesc& b) { return overlaps(toWorld(a), toWorld(b)); }

Aabb bounds(const WorldShape& w) {
  if (!w.valid) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {{inf, inf}, {-inf, -inf}};
  }
  if (unturnedBox(w))  // the corners Box2D would compute
    return {{w.center.x - w.halfExtents.x, w.center.y - w.halfExtents.y},
            {w.center.x + w.halfExtents.x, w.center.y + w.halfExtents.y}};
  const B2Form form(w, w.center, 0);
  b2AABB box;
  form.shape()->ComputeAABB(&box, form.xf, 0);
  return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

Aabb bounds(const ShapeDesc& shape) { return bounds(toWorld(shape)); }

}  // namespace eng::phys
