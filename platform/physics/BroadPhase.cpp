#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::phys {
namespace {

// Bounds are widened a little so that shapes which b2TestOverlap counts as touching (a gap below about
// 1.2e-6) are never lost to rounding in the bounds; the exact test still decides.
constexpr float kSweepMargin = 1e-4f;

// 1 when every test holds, without a branch: each test is taken as a number, so all are evaluated and the
// candidate's slot is kept or written over without a jump to mispredict.
inline size_t meets(bool a, bool b, bool c = true) {
  return static_cast<size_t>(a) & static_cast<size_t>(b) & static_cast<size_t>(c);
}

}  // namespace

const std::vector<Pair>& BroadPhase::findPairs(std::span<const ShapeDesc> shapes) {
  world_.clear();
  pairs_.clear();
  entries_.clear();
  for (const ShapeDesc& s : shapes) {
    const int index = static_cast<int>(world_.size());
    world_.push_back(toWorld(s));
    const WorldShape& w = world_.back();
    if (!w.valid) {
      entries_.push_back({1, 0, 1, 0, -1});
      continue;
    }
    const Aabb b = bounds(w);
    entries_.push_back({b.min.x - kSweepMargin, b.max.x + kSweepMargin, b.min.y - kSweepMargin,
                        b.max.y + kSweepMargin, index});
  }

  // Bands of y at least as tall as the tallest shape: a shape meets only shapes of its own band and the
  // two beside it, so the sweep on x runs over a band and its next one instead of the whole scene.
  float lowest = std::numeric_limits<float>::infinity(), tallest = 0, widest = 0;
  for (const Entry& e : entries_)
    if (e.index >= 0) {
      lowest = std::min(lowest, e.minY);
      tallest = std::max(tallest, e.maxY - e.minY);
      widest = std::max(widest, e.maxX - e.minX);
    }
  const double bandHeight = static_cast<double>(tallest) * 1.01 + 1e-6;  // rounding stays inside a band
  constexpr double kMaxBand = 1 << 20;  // far-flung tiny shapes share the last band: slower, still exact
  for (Entry& e : entries_)
    if (e.index >= 0)
      e.band = static_cast<int>(std::min(std::floor((static_cast<double>(e.minY) - lowest) / bandHeight), kMaxBand));

  // Shapes move little between steps: start from the last step's order and sort by insertion, which is
  // then close to one pass. A list of another length starts afresh.
  sweep_.clear();
  if (order_.size() == entries_.size()) {
    for (int i : order_)
      if (entries_[static_cast<size_t>(i)].index >= 0) sweep_.push_back(entries_[static_cast<size_t>(i)]);
  } else {
    for (const Entry& e : entries_)
      if (e.index >= 0) sweep_.push_back(e);
  }
  auto before = [](const Entry& a, const Entry& b) {
    if (a.band != b.band) return a.band < b.band;
    return a.minX < b.minX || (a.minX == b.minX && a.index < b.index);
  };
  size_t moves = 0;
  const size_t moveBound = 16 * sweep_.size() + 64;  // past this the list was not nearly sorted
  for (size_t i = 1; i < sweep_.size() && moves <= moveBound; ++i) {
    if (!before(sweep_[i], sweep_[i - 1])) continue;
    const Entry e = sweep_[i];
    size_t j = i;
    for (; j > 0 && before(e, sweep_[j - 1]); --j, ++moves) sweep_[j] = sweep_[j - 1];
    sweep_[j] = e;
  }
  if (moves > moveBound) std::sort(sweep_.begin(), sweep_.end(), before);
  // Keep the order for the next step: the sorted shapes, then those left out now (degenerate ones).
  order_.clear();
  for (const Entry& e : sweep_) order_.push_back(e.index);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].index < 0) order_.push_back(static_cast<int>(i));

  // The y test is branch-free: candidates are written always and kept when their y ranges meet.
  const size_t count = sweep_.size();
  candidates_.resize(count);
  auto test = [&](const Entry& a, size_t kept) {
    for (size_t k = 0; k < kept; ++k) {
      const Entry& b = sweep_[static_cast<size_t>(candidates_[k])];
      // Always the lower position first, as a caller testing the pair directly would.
      const Pair p{std::min(a.index, b.index), std::max(a.index, b.index)};
      const WorldShape& x = world_[static_cast<size_t>(p.first)];
      const WorldShape& y = world_[static_cast<size_t>(p.second)];
      if (unturnedBox(x) && unturnedBox(y) ? unturnedBoxesOverlap(x, y) : overlaps(x, y)) found_.push_back(p);
    }
  };
  for (size_t start = 0; start < count;) {
    const int band = sweep_[start].band;
    size_t end = start;
    while (end < count && sweep_[end].band == band) ++end;
    size_t nextEnd = end;
    if (end < count && sweep_[end].band == band + 1)
      while (nextEnd < count && sweep_[nextEnd].band == band + 1) ++nextEnd;
    size_t from = end;  // first of the next band that may still reach the current shape on x
    for (size_t i = start; i < end; ++i) {
      const Entry a = sweep_[i];
      size_t kept = 0;
      for (size_t j = i + 1; j < end && sweep_[j].minX <= a.maxX; ++j) {
        candidates_[kept] = static_cast<int>(j);
        kept += meets(sweep_[j].minY <= a.maxY, a.minY <= sweep_[j].maxY);
      }
      while (from < nextEnd && sweep_[from].minX < a.minX - widest) ++from;
      for (size_t j = from; j < nextEnd && sweep_[j].minX <= a.maxX; ++j) {
        candidates_[kept] = static_cast<int>(j);
        kept += meets(sweep_[j].minY <= a.maxY, a.minY <= sweep_[j].maxY, a.minX <= sweep_[j].maxX);
      }
      test(a, kept);
    }
    start = end;
  }

  // Sorted by a count of pairs per first position, then each first position's few by second.
  starts_.assign(shapes.size() + 1, 0);
  for (const Pair& p : found_) ++starts_[static_cast<size_t>(p.first) + 1];
  for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  pairs_.resize(found_.size());
  for (const Pair& p : found_) pairs_[static_cast<size_t>(starts_[static_cast<size_t>(p.first)]++)] = p;
  found_.clear();
  for (size_t i = 1; i < pairs_.size(); ++i) {
    const Pair p = pairs_[i];
    size_t j = i;
    for (; j > 0 && p < pairs_[j - 1]; --j) pairs_[j] = pairs_[j - 1];
    pairs_[j] = p;
  }
  return pairs_;
}

}  // namespace eng::phys
