// What a frame costs that has nothing new to do. RestingMouse/N: N colliders that stand still (on a
// 50-wide grid) under a mouse that rests over one of them, for 600 headless frames; the frame's cost
// above an empty scene run the same way. HomeFrame: the frame of the "Home" scene, network checks
// included, above an empty scene's frame, in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GridScene.h"
#include "main/Runtime.h"
#include "platform/core/Log.h"

namespace {

constexpr int kFrames = 600;

std::unique_ptr<game::Runtime> runtime() {
  eng::Log::setEcho(false);
  game::RuntimeOptions ro;
  ro.dataDir = ":memory:";
  auto rt = std::make_unique<game::Runtime>(ro);
  rt->world.setScreenSize({1000, 600});
  return rt;
}

eng::json gridScene(int count) {
  return bench::gridScene(count, {{{"type", "SpriteRenderer"}}, {{"type", "BoxCollider2D"}, {"size", {0.2, 0.2}}}});
}

// Microseconds per frame over `frames` frames, after one frame that starts everything.
double perFrameUs(eng::World& w, int frames) {
  w.step(1.0f / 60.0f);
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) w.step(1.0f / 60.0f);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

double gridFrameUs(int count) {
  auto rt = runtime();
  auto errors = rt->world.loadSceneJson(gridScene(count).dump(), "Grid.json", "Grid");
  if (!errors.empty()) throw std::runtime_error(errors.front());
  // Over the first cell (a mouse, not a finger: it hovers between presses).
  rt->world.input().screenPos = rt->world.worldToScreen({-7.35f, -3.0f, 0});
  return perFrameUs(rt->world, kFrames);
}

void BM_RestingMouse(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double frame = 0, empty = 0;
  for (auto _ : state) {
    frame += gridFrameUs(count);
    empty += gridFrameUs(0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n;
  state.counters["above_empty_us"] = (frame - empty) / n;
}
BENCHMARK(BM_RestingMouse)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

double sceneFrameUs(const std::string& scene) {
  auto rt = runtime();
  std::vector<std::string> errors =
      scene.empty() ? rt->world.loadSceneJson(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})",
                                               "Empty.json", "Empty")
                    : rt->world.loadSceneNow(scene);
  if (!errors.empty()) throw std::runtime_error(errors.front());
  rt->world.step(1.0f / 60.0f);  // the start handlers, once
  return perFrameUs(rt->world, kFrames);
}

void BM_HomeFrame(benchmark::State& state) {
  double frame = 0, empty = 0;
  for (auto _ : state) {
    frame += sceneFrameUs("Home");
    empty += sceneFrameUs("");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n;
  state.counters["above_empty_us"] = (frame - empty) / n;
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
