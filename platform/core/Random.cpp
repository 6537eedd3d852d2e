/*
 * Draws every number from one shared 64-bit Mersenne Twister, created on first use with a seed
 * from the system's random device until seed() restarts its sequence.
 */
#include "platform/core/Random.h"

#include <random>

namespace eng {

namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g{std::random_device{}()};
  return g;
}
}  // namespace

void Random::seed(uint64_t s) { gen().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends, so range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen());
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(gen());
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace eng
