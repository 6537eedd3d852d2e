// One frame of a busy scene: 2,000 objects, each with an every-frame component, a repeating timed call
// and a running tween.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class Spinner : public eng::Component {
 public:
  float angle = 0;
  int ticks = 0;
  void onUpdate() override { angle += 90 * world().deltaTime(); }
  void Tick() { ++ticks; }
};

}  // namespace

ENG_COMPONENT(Spinner) { b.method("Tick", &Spinner::Tick); }

static void BM_Frame2000Objects(benchmark::State& state) {
  eng::Log::setEcho(false);
  eng::World world;
  for (int i = 0; i < 2000; ++i) {
    eng::GameObject* o = world.createObject("Obj" + std::to_string(i));
    auto* s = o->add<Spinner>();
    s->invokeRepeating("Tick", 0.01f * (i % 50), 0.25f);
    eng::TweenSpec t;
    t.localPosition = eng::Vec3{static_cast<float>(i % 10), 1, 0};
    t.duration = 1e6f;  // keeps running for the whole benchmark
    world.tween(s, o, t);
  }
  world.step(1.0f / 60.0f);
  for (auto _ : state) world.step(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
