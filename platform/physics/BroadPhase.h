// Finds the overlapping pairs among a step's colliders: sort and sweep on x of their bounds within bands
// of y, then the exact test of Geometry.h.
#pragma once
#include <compare>
#include <span>
#include <vector>

#include "platform/physics/Geometry.h"

namespace eng::phys {

/// Two positions in the list given to BroadPhase::findPairs, first < second.
struct Pair {
  int first = 0, second = 0;
  friend auto operator<=>(Pair, Pair) = default;
};

/// Keeps its work buffers between steps so that a step allocates nothing once the scene has settled.
/// Holds no shape between calls.
class BroadPhase {
 public:
  /// Every overlapping pair (by the rule of `overlaps`) among `shapes`, sorted, as positions in `shapes`.
  /// Only the shapes given take part, so the caller filters by passing the enabled colliders on active
  /// objects only. Degenerate shapes pair with nothing. The result is valid until the next call on this
  /// object: do not store a reference to it.
  const std::vector<Pair>& findPairs(std::span<const ShapeDesc> shapes);

 private:
  struct Entry {
    float minX, maxX, minY, maxY;
    int index;
    int band = 0;  // of y, see findPairs
  };
  std::vector<WorldShape> world_;
  std::vector<Entry> entries_;  // by position; index -1 for a degenerate shape
  std::vector<Entry> sweep_;    // the valid ones by minX
  std::vector<int> order_;      // positions in the last step's sweep order
  std::vector<int> starts_, candidates_;
  std::vector<Pair> found_, pairs_;
};

}  // namespace eng::phys
