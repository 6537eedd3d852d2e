// The one shared random generator of the game; tests seed it.
#pragma once
#include <cstdint>

namespace eng {

class Random {
 public:
  static void seed(uint64_t s);
  /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float value();
};

}  // namespace eng
