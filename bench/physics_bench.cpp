// Cost of the collider geometry at the size of a busy scene: the pair query of one physics step over 200
// colliders, and pointer point tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/BroadPhase.h"
#include "platform/physics/Geometry.h"

namespace {

using eng::phys::ShapeDesc;

std::vector<ShapeDesc> scene(int count) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> x(-5, 5), y(-3, 3), size(0.2f, 1.0f), unit(0, 1), angle(0, 360);
  std::vector<ShapeDesc> shapes;
  for (int i = 0; i < count; ++i) {
    ShapeDesc s;
    s.kind = i % 2 == 0 ? ShapeDesc::Kind::Box : ShapeDesc::Kind::Circle;
    s.position = {x(rng), y(rng), 0};
    s.size = {size(rng), size(rng)};
    s.radius = size(rng) * 0.5f;
    s.rotationDeg = angle(rng);
    shapes.push_back(s);
  }
  return shapes;
}

// One physics step: half of the colliders have moved since the last one.
void BM_PairQuery200(benchmark::State& state) {
  std::vector<ShapeDesc> shapes = scene(200);
  const std::vector<ShapeDesc> start = shapes;
  eng::phys::BroadPhase broad;
  int step = 0;
  size_t pairs = 0;
  for (auto _ : state) {
    const float t = 0.02f * static_cast<float>(step++);
    for (size_t i = 0; i < shapes.size(); i += 2) {
      const float phase = static_cast<float>(i);
      shapes[i].position = start[i].position + eng::Vec3{std::sin(t + phase), 0.5f * std::cos(t + phase), 0};
      shapes[i].rotationDeg = start[i].rotationDeg + 50 * t;
    }
    pairs += broad.findPairs(shapes).size();
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs/step"] = benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(step));
}
BENCHMARK(BM_PairQuery200);

// One point against one collider, resolved from its description each time as a pointer test does.
void BM_PointTest(benchmark::State& state) {
  const std::vector<ShapeDesc> shapes = scene(64);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-5, 5), y(-3, 3);
  std::vector<eng::Vec2> points(64);
  for (eng::Vec2& p : points) p = {x(rng), y(rng)};
  size_t k = 0, hits = 0;
  for (auto _ : state) {
    hits += eng::phys::containsPoint(shapes[k % 64], points[(k / 64) % 64]);
    ++k;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_PointTest);

// A pointer press over 200 colliders: every one is tested, as the front-most hit needs all of them.
void BM_PointerHitAll200(benchmark::State& state) {
  const std::vector<ShapeDesc> shapes = scene(200);
  float t = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const eng::Vec2 p{4.5f * std::sin(t), 2.5f * std::cos(1.3f * t)};
    t += 0.01f;
    for (const ShapeDesc& s : shapes) hits += eng::phys::containsPoint(s, p);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_PointerHitAll200);

}  // namespace

BENCHMARK_MAIN();
