#include "platform/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace eng::phys {
namespace {

ShapeDesc box(Vec2 size, Vec2 pos, float rot = 0) {
  return {ShapeDesc::Kind::Box, {}, size, 0, {pos.x, pos.y, 0}, {1, 1}, rot};
}

ShapeDesc circle(float r, Vec2 pos) {
  return {ShapeDesc::Kind::Circle, {}, {}, r, {pos.x, pos.y, 0}, {1, 1}, 0};
}

std::vector<Pair> bruteForce(const std::vector<ShapeDesc>& shapes) {
  std::vector<Pair> pairs;
  for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
    for (int j = i + 1; j < static_cast<int>(shapes.size()); ++j)
      if (overlaps(shapes[i], shapes[j])) pairs.push_back({i, j});
  return pairs;
}

// A busy scene on the 10 x 6 world: mixed boxes and circles, turned, scaled (some mirrored), offset, and a
// few degenerate ones that must pair with nothing.
std::vector<ShapeDesc> randomScene(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> x(-5, 5), y(-3, 3), size(0.05f, 1.2f), unit(0, 1), angle(0, 360);
  std::vector<ShapeDesc> shapes;
  for (int i = 0; i < count; ++i) {
    ShapeDesc s;
    s.kind = unit(rng) < 0.5f ? ShapeDesc::Kind::Box : ShapeDesc::Kind::Circle;
    s.position = {x(rng), y(rng), 0};
    s.size = {size(rng), size(rng)};
    s.radius = size(rng) * 0.5f;
    s.scale = {(unit(rng) < 0.2f ? -1.0f : 1.0f) * (0.5f + unit(rng)), 0.5f + unit(rng)};
    s.offset = {unit(rng) - 0.5f, unit(rng) - 0.5f};
    s.rotationDeg = unit(rng) < 0.3f ? 90.0f * static_cast<float>(i % 4) : angle(rng);
    if (unit(rng) < 0.05f) s.scale.x = 0;
    shapes.push_back(s);
  }
  return shapes;
}

TEST(BroadPhase, MatchesBruteForceOnRandomScenesOverSeveralSteps) {
  BroadPhase broad;  // one object across all scenes and steps, as the engine keeps it
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<ShapeDesc> shapes = randomScene(rng, 200);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f), turn(-20, 20);
    for (int frame = 0; frame < 4; ++frame) {
      const std::vector<Pair> expected = bruteForce(shapes);
      ASSERT_GT(expected.size(), 20u);  // the scene is busy enough to be a real test
      EXPECT_EQ(broad.findPairs(shapes), expected);
      for (size_t i = 0; i < shapes.size(); i += 2) {
        shapes[i].position = shapes[i].position + Vec3{step(rng), step(rng), 0};
        shapes[i].rotationDeg += turn(rng);
      }
    }
  }
}

TEST(BroadPhase, GridOfTouchingBoxesPairsEveryNeighbour) {
  // Touching counts as overlapping, also at corners: bounds rounding must not lose a touching pair.
  std::vector<ShapeDesc> shapes;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      shapes.push_back(box({0.5f, 0.5f}, {0.5f * static_cast<float>(i), 0.5f * static_cast<float>(j)}));
  const std::vector<Pair> expected = bruteForce(shapes);
  EXPECT_EQ(expected.size(), 9u * 10 + 10 * 9 + 2 * 9 * 9);
  BroadPhase broad;
  EXPECT_EQ(broad.findPairs(shapes), expected);
}

struct SmallCase {
  std::string name;
  std::vector<ShapeDesc> shapes;
  std::vector<Pair> pairs;
};

TEST(BroadPhase, SmallLists) {
  const ShapeDesc a = box({1, 1}, {0, 0}), b = circle(0.5f, {0.6f, 0}), c = box({1, 1}, {0.3f, 0.3f}, 45);
  const ShapeDesc far = circle(0.5f, {4, 2});
  const ShapeDesc flat = box({1, 0}, {0.2f, 0});
  const ShapeDesc nan = box({1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0});
  const ShapeDesc huge = box({3e38f, 3e38f}, {3e38f, 0}, 45);
  const std::vector<SmallCase> cases = {
      {"empty", {}, {}},
      {"one shape", {a}, {}},
      {"three overlapping", {a, b, c}, {{0, 1}, {0, 2}, {1, 2}}},
      {"order of the list, not of x", {c, far, b, a}, {{0, 2}, {0, 3}, {2, 3}}},
      {"degenerate ones pair with nothing", {a, flat, nan, huge, b, huge, nan}, {{0, 4}}},
      {"the same shape twice", {a, a}, {{0, 1}}},
      {"gap below Box2D's touching rule", {a, box({1, 1}, {1.0000005f, 0})}, {{0, 1}}},
      // More bands of y than the sweep keeps apart: the far ones share one and still pair exactly.
      {"tiny shapes far apart in y",
       {box({1e-3f, 1e-3f}, {0, 0}), box({1e-3f, 1e-3f}, {0, 2000}), box({1e-3f, 1e-3f}, {5e-4f, 2000}),
        box({1e-3f, 1e-3f}, {0, 1999})},
       {{1, 2}}},
      {"a tall shape widens the bands", {box({0.2f, 6}, {0, 0}), a, box({1, 1}, {0.3f, 2.9f}), far}, {{0, 1}, {0, 2}}},
  };
  BroadPhase broad;
  for (const SmallCase& s : cases) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(broad.findPairs(s.shapes), s.pairs);
  }
}

}  // namespace
}  // namespace eng::phys
