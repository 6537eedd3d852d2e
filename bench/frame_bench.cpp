// One whole frame of a busy scene: World::step and drawing into an offscreen renderer, with 500 sprites
// and 200 colliders (a quarter of them dragged about each frame). Reports the frame's share of the
// 16.7 ms a 60 Hz screen gives. Drawn twice: by SDL's software renderer (what the headless runner uses,
// far slower than any phone's GPU) and by the offscreen driver's OpenGL renderer where the machine has
// one (Mesa's CPU rasteriser here; closer to how a GPU renderer batches).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Drawer.h"
#include "platform/sdl/Session.h"

namespace {

// About 16.67 ms, the full frame that budget_share_pct is measured against.
constexpr double kBudgetMs = 1000.0 / 60.0;

// A world of sprites and colliders with the renderer that draws it. The OpenGL window and renderer
// belong to this struct, while the software renderer belongs to display. The session is declared
// first, so it is torn down last, after everything that uses SDL.
struct BusyScene {
  eng::sdl::Session session{{.headless = true, .video = true, .audio = false}};
  eng::sdl::Display display;
  SDL_Renderer* gl = nullptr;
  SDL_Window* glWindow = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<eng::sdl::SceneDrawer> drawer;
  std::unique_ptr<game::Runtime> rt;
  std::vector<eng::GameObject*> moving;

  explicit BusyScene(bool openGl, bool turned = true) {
    eng::Log::setEcho(false);
    std::string err;
    if (openGl) {
      glWindow = SDL_CreateWindow("bench", 0, 0, 1000, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      gl = glWindow ? SDL_CreateRenderer(glWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      renderer = gl;
    } else {
      eng::sdl::DisplayOptions o;
      o.headless = true;
      // A software display that fails to open ends the run with an exception, whereas a missing
      // OpenGL renderer only leaves the scene unready.
      if (!display.open(o, err)) throw std::runtime_error(err);
      renderer = display.renderer();
    }
    // Leaves drawer and rt null, which ok() reports; frame() and draw() must not be called on such
    // a scene.
    if (!renderer) return;
    drawer = std::make_unique<eng::sdl::SceneDrawer>(renderer);
    game::RuntimeOptions ro;
    ro.dataDir = ":memory:";
    rt = std::make_unique<game::Runtime>(ro);
    rt->world.setScreenSize({1000, 600});

    const char* art[] = {"art/star.svg",    "art/bubble.svg", "art/sponge.svg",    "art/sparkle.svg",
                         "art/shampoo.svg", "art/towel.svg",  "art/hand_hint.svg", "art/level_icon_3.svg"};
    // The fixed seed repeats the same layout for each scene built with the same turned value, so
    // the software and OpenGL runs draw the same objects.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5, 5), y(-3, 3), turn(0, 360), scale(0.4f, 1.1f);
    std::uniform_int_distribution<int> order(-5, 20), pick(0, 7);
    eng::json objects = eng::json::array();
    objects.push_back({{"name", "Main Camera"}, {"components", {{{"type", "Camera"}}}}});
    objects.push_back(
        {{"name", "Background"},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", "art/bathroom_bg.svg"}, {"sortingOrder", -10}}}}});
    for (int i = 0; i < 500; ++i) {
      float s = scale(rng);
      eng::json comps = {{{"type", "SpriteRenderer"}, {"sprite", art[pick(rng)]}, {"sortingOrder", order(rng)}}};
      // Things 0 to 199 get a collider, circles on even numbers and boxes on odd ones, 100 of
      // each; the other 300 are sprites only.
      if (i < 200) comps.push_back({{"type", i % 2 ? "BoxCollider2D" : "CircleCollider2D"}});
      objects.push_back({{"name", "Thing" + std::to_string(i)},
                         {"position", {x(rng), y(rng)}},
                         {"rotation", turned ? turn(rng) : 0.0f},
                         {"scale", {s, s}},
                         {"components", comps}});
    }
    eng::json scene = {{"objects", objects}};
    auto errors = rt->world.loadSceneJson(scene.dump(), "Busy.json", "Busy");
    // A scene that loads with errors stops the run, so a partly built one is not timed as if it
    // were complete.
    if (!errors.empty()) throw std::runtime_error(errors.front());
    // Picks Thing0, Thing4 and so on up to Thing196. All are below 200 and even, so each moved
    // object carries a circle collider.
    for (int i = 0; i < 50; ++i) moving.push_back(rt->world.find("Thing" + std::to_string(i * 4)));
    frame();  // first sight of every texture: uploads, not what a frame costs
  }

  // Moves the chosen objects first and then steps, so the step has to deal with colliders in new
  // places. Drawing is left to draw(), which lets the two be timed apart.
  void frame() {
    eng::World& w = rt->world;
    float t = static_cast<float>(w.unscaledTime());
    for (size_t i = 0; i < moving.size(); ++i) {
      // Each object runs one radian ahead of the one before on a weaving path within 4 units
      // sideways and 2.5 up or down. At time 0 the first is at (4, 0) and the second near (2.16,
      // 2.41).
      float a = t * 2 + static_cast<float>(i);
      moving[i]->setWorldPosition({4 * std::cos(a), 2.5f * std::sin(a * 1.3f), 0});
    }
    w.step(1.0f / 60.0f);
  }
  // The order matters: the drawer was built on the renderer and goes before it, and the renderer
  // goes before its window. In the software case gl and glWindow are null and display cleans up
  // its own renderer.
  ~BusyScene() {
    rt.reset();
    drawer.reset();
    if (gl) SDL_DestroyRenderer(gl);
    if (glWindow) SDL_DestroyWindow(glWindow);
  }
  bool ok() const { return drawer != nullptr; }
  void draw() {
    drawer->draw(rt->world);
    SDL_RenderPresent(renderer);
  }
};

void report(benchmark::State& state, double totalMs) {
  // Zero iterations give 0 instead of a division by zero. As an example, 2000 ms over 500
  // iterations is 4 ms a frame, or 24 percent of the budget.
  double perFrame = state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0;
  state.counters["frame_ms"] = perFrame;
  state.counters["budget_share_pct"] = 100.0 * perFrame / kBudgetMs;
}

// Builds the scene once, outside the timed loop, and runs body on it in each iteration. Its own
// clock wraps only the body, and that sum feeds the counters in report.
template <class Body>
void timed(benchmark::State& state, bool openGl, Body body, bool turned = true) {
  BusyScene scene(openGl, turned);
  // Returns before the body can touch the null drawer and runtime; the benchmark is marked as
  // skipped with an error and the others still run.
  if (!scene.ok()) {
    state.SkipWithError("no offscreen OpenGL renderer on this machine");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    body(scene);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  report(state, totalMs);
}

void BM_Frame_Software(benchmark::State& state) {
  timed(state, false, [](BusyScene& s) {
    s.frame();
    s.draw();
  });
}
void BM_Frame_OpenGL(benchmark::State& state) {
  timed(state, true, [](BusyScene& s) {
    s.frame();
    s.draw();
  });
}
// The same scene with no sprite turned: the software renderer blits instead of rotating a copy.
void BM_Frame_Software_Unturned(benchmark::State& state) {
  timed(
      state, false,
      [](BusyScene& s) {
        s.frame();
        s.draw();
      },
      false);
}
// Movement and World::step alone; set against the whole frame, it shows the share that drawing
// takes.
void BM_StepOnly(benchmark::State& state) {
  timed(state, false, [](BusyScene& s) { s.frame(); });
}
// The world is not stepped between iterations, so each one draws the scene as the constructor's
// single frame left it.
void BM_DrawOnly_Software(benchmark::State& state) {
  timed(state, false, [](BusyScene& s) { s.draw(); });
}
void BM_DrawOnly_OpenGL(benchmark::State& state) {
  timed(state, true, [](BusyScene& s) { s.draw(); });
}
BENCHMARK(BM_Frame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Software_Unturned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnly_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOnly_OpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
