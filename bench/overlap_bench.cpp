// The overlap step under load: N objects with 0.4 x 0.4 box colliders on a 50-wide grid 0.3 apart (so
// every neighbour, diagonals too, overlaps), each moved every frame by x += sin(3t) * 0.005 with t the
// game time, for 600 headless frames of 1/60 s (physics at 50 Hz). Reports the frame's cost above an
// empty scene run the same way, and the overlap enters delivered (a pair's enter counts once per side).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "GridScene.h"
#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace eng {

/// The benchmark scene's every-frame mover; counts the overlap enters it is given.
class BenchGridMover : public Component {
 public:
  static inline long enters = 0;
  void onUpdate() override {
    GameObject& o = gameObject();
    Vec3 p = o.localPosition();
    p.x += std::sin(3.0f * static_cast<float>(world().time())) * 0.005f;
    o.setLocalPosition(p);
  }
  void onOverlapEnter(Collider2D&) override { ++enters; }
};

ENG_COMPONENT(BenchGridMover) {}

}  // namespace eng

namespace {

constexpr int kFrames = 600;

eng::json gridScene(int count) {
  return bench::gridScene(count, {{{"type", "BoxCollider2D"}, {"size", {0.4, 0.4}}}, {{"type", "BenchGridMover"}}});
}

// Milliseconds per frame of 600 frames of the grid scene of `count` objects, loading not counted.
double runGrid(int count, long& enters) {
  game::RuntimeOptions ro;
  ro.dataDir = ":memory:";
  game::Runtime rt(ro);
  auto errors = rt.world.loadSceneJson(gridScene(count).dump(), "Grid.json", "Grid");
  if (!errors.empty()) throw std::runtime_error(errors.front());
  eng::BenchGridMover::enters = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < kFrames; ++f) rt.world.step(1.0f / 60.0f);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  enters = eng::BenchGridMover::enters;
  return ms / kFrames;
}

void BM_OverlapGrid(benchmark::State& state) {
  eng::Log::setEcho(false);
  const int count = static_cast<int>(state.range(0));
  double frame = 0, empty = 0;
  long enters = 0, none = 0;
  for (auto _ : state) {
    frame += runGrid(count, enters);
    empty += runGrid(0, none);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / n;
  state.counters["above_empty_ms"] = (frame - empty) / n;
  state.counters["enters"] = static_cast<double>(enters);
}
BENCHMARK(BM_OverlapGrid)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
