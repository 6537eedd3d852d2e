#include "platform/physics/BroadPhase.h"

#include <algorithm>

namespace eng::phys {
namespace {

// Bounds are widened a little so that shapes which b2TestOverlap counts as touching (a gap below about
// 1.2e-6) are never lost to rounding in the bounds; the exact test still decides.
constexpr float kSweepMargin = 1e-4f;

}  // namespace

const std::vector<Pair>& BroadPhase::findPairs(std::span<const ShapeDesc> shapes) {
  world_.clear();
  sweep_.clear();
  pairs_.clear();
  for (const ShapeDesc& s : shapes) {
    const int index = static_cast<int>(world_.size());
    world_.push_back(toWorld(s));
    if (!world_.back().valid) continue;
    const Aabb b = bounds(world_.back());
    sweep_.push_back({b.min.x - kSweepMargin, b.max.x + kSweepMargin, b.min.y - kSweepMargin,
                      b.max.y + kSweepMargin, index});
  }
  std::sort(sweep_.begin(), sweep_.end(), [](const Entry& a, const Entry& b) {
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  });
  const auto end = sweep_.end();
  for (auto i = sweep_.begin(); i != end; ++i) {
    for (auto j = i + 1; j != end && j->minX <= i->maxX; ++j) {
      if (j->minY > i->maxY || i->minY > j->maxY) continue;
      // Always the lower position first, as a caller testing the pair directly would.
      const Pair p{std::min(i->index, j->index), std::max(i->index, j->index)};
      if (overlaps(world_[p.first], world_[p.second])) pairs_.push_back(p);
    }
  }
  std::sort(pairs_.begin(), pairs_.end());
  return pairs_;
}

}  // namespace eng::phys
