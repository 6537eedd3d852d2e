/*
 * Describes engine colliders afresh at each query and hands them to the geometry functions, or as
 * a whole list to the broad phase.
 */
#include "platform/physics/Physics.h"

namespace eng::phys {

ShapeDesc shapeOf(const Collider2D& c) {
  ShapeDesc d;
  const GameObject& o = c.gameObject();
  d.offset = c.offset;
  if (auto* b = dynamic_cast<const BoxCollider2D*>(&c)) {
    d.kind = ShapeDesc::Kind::Box;
    d.size = b->size;
  } else if (auto* ci = dynamic_cast<const CircleCollider2D*>(&c)) {
    d.kind = ShapeDesc::Kind::Circle;
    d.radius = ci->radius;
  } else {
    d.kind = ShapeDesc::Kind::Box;
    // Zero half extents make toWorld leave the shape invalid, so it contains no point and pairs
    // with nothing.
    d.size = {0, 0};  // a bare collider has no shape
  }
  d.position = o.worldPosition();
  d.scale = o.worldScale();
  d.rotationDeg = o.worldRotationZ();
  return d;
}

bool Box2DPhysics::containsPoint(const Collider2D& c, Vec2 p) { return phys::containsPoint(shapeOf(c), p); }

bool Box2DPhysics::overlaps(const Collider2D& a, const Collider2D& b) {
  return phys::overlaps(shapeOf(a), shapeOf(b));
}

void Box2DPhysics::overlappingPairs(const std::vector<Collider2D*>& colliders,
                                    std::vector<std::pair<int, int>>& out) {
  shapes_.clear();
  // One shape per collider, in order, even for a bare one: the pairs come back as positions in
  // this list and must also index `colliders`.
  for (auto* c : colliders) shapes_.push_back(shapeOf(*c));
  out.clear();
  for (const Pair& p : broad_.findPairs(shapes_)) out.push_back({p.first, p.second});
}

}  // namespace eng::phys
