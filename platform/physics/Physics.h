// The engine's collider geometry: point tests, overlaps and the pair query of each physics step.
#pragma once
#include "platform/core/World.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Geometry.h"

namespace eng::phys {

/// A collider at its object's current transform (never a pose cached by a physics step).
ShapeDesc shapeOf(const Collider2D& c);

class Box2DPhysics : public PhysicsBackend {
 public:
  bool containsPoint(const Collider2D& c, Vec2 worldPoint) override;
  bool overlaps(const Collider2D& a, const Collider2D& b) override;
  void overlappingPairs(const std::vector<Collider2D*>& colliders, std::vector<std::pair<int, int>>& out) override;

 private:
  BroadPhase broad_;
  std::vector<ShapeDesc> shapes_;
};

}  // namespace eng::phys
