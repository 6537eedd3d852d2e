// What a player waits for: each scene's first load, the frame that changes to it, the game's start
// from nothing to its first frame, and the peak memory of playing the home-to-level flow.
//
// SceneLoad/<scene>: the first load of a scene in a new runtime (an empty store, sounds decoded by
// the mixer as in the game), in ms. SceneChange/<scene>: the whole frame in which a running game
// changes to that scene, first draw (pictures read and uploaded) included; its undrawn_ms is that frame
// without the drawing, and next_ms the frame after it, drawn, which has nothing new to read. ColdStart: the game started headless
// for one frame, process start to exit. FlowPeakMemory and JourneyPeakMemory: the largest resident
// size of a headless run of tests/scripts/Flow.script (home to level and back) and of
// tests/scripts/Journey.script (the whole game), in MiB.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Drawer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<std::string> authoredScenes() {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(fs::path(GAME_SOURCE_ASSETS) / "scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// SDL with the dummy audio driver and the mixer open, as a headless game has them.
struct Sdl {
  eng::sdl::Session session{{.headless = true, .video = true, .audio = true}};
  eng::sdl::MixerAudio mixer;
};

Sdl& sdl() {
  static Sdl s;
  return s;
}

std::unique_ptr<game::Runtime> freshRuntime() {
  eng::Log::setEcho(false);
  game::RuntimeOptions o;
  o.dataDir = ":memory:";
  // As a window's game loads: a headless runtime would let the pixels go until the drawer asks again.
  o.headless = false;
  auto rt = std::make_unique<game::Runtime>(o);
  if (sdl().mixer.ok()) rt->useMixerSounds();
  rt->world.setScreenSize({1000, 600});
  return rt;
}

void report(benchmark::State& state, const std::vector<double>& ms) {
  if (ms.empty()) return;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["max_ms"] = sorted.back();
}

void BM_SceneLoad(benchmark::State& state, std::string scene) {
  sdl();
  std::vector<double> ms;
  for (auto _ : state) {
    auto rt = freshRuntime();
    auto t0 = Clock::now();
    auto errors = rt->world.loadSceneNow(scene);
    double took = msSince(t0);
    if (!errors.empty()) {
      state.SkipWithError(errors.front().c_str());
      return;
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    rt.reset();
  }
  report(state, ms);
}

void BM_SceneChange(benchmark::State& state, std::string scene) {
  sdl();
  eng::sdl::Display display;
  eng::sdl::DisplayOptions o;
  o.headless = true;
  std::string err;
  if (!display.open(o, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  std::vector<double> ms, stepMs, againMs;
  for (auto _ : state) {
    eng::sdl::SceneDrawer drawer(display.renderer());
    auto rt = freshRuntime();
    rt->world.loadSceneJson(R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})",
                            "Before.json", "Before");
    rt->world.step(1.0f / 60.0f);
    drawer.draw(rt->world);
    // The frame that asks for the scene ends with its load; the next one is its first sight.
    auto t0 = Clock::now();
    rt->world.loadScene(scene);
    rt->world.step(1.0f / 60.0f);
    stepMs.push_back(msSince(t0));
    drawer.draw(rt->world);
    SDL_RenderPresent(display.renderer());
    double took = msSince(t0);
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    auto t1 = Clock::now();
    rt->world.step(1.0f / 60.0f);
    drawer.draw(rt->world);
    SDL_RenderPresent(display.renderer());
    againMs.push_back(msSince(t1));
    rt.reset();
  }
  report(state, ms);
  // The same frame without its drawing: what a headless run's frame costs.
  std::sort(stepMs.begin(), stepMs.end());
  if (!stepMs.empty()) state.counters["undrawn_ms"] = stepMs[stepMs.size() / 2];
  std::sort(againMs.begin(), againMs.end());
  if (!againMs.empty()) state.counters["next_ms"] = againMs[againMs.size() / 2];
}

struct RunResult {
  double ms = 0;
  double peakMiB = 0;
  bool ok = false;
};

/// Runs the game as its own process with the headless drivers; its time and peak resident size.
RunResult runGame(std::vector<std::string> args) {
  std::string dir = fs::temp_directory_path() / ("load-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  args.insert(args.begin(), GAME_EXECUTABLE);
  args.insert(args.end(), {"--headless", "--data-dir", dir});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  RunResult r;
  pid_t pid = 0;
  auto t0 = Clock::now();
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    // The child's own high-water mark (VmHWM), read while it runs: its rusage would also count this
    // process's pages, which the spawned child shares until it starts the game. The mark only grows,
    // so the last reading is the peak up to a moment before the exit.
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    long peakKiB = 0;
    int st = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &st, WNOHANG)) == 0) {
      if (std::FILE* f = std::fopen(status.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
          if (std::sscanf(line, "VmHWM: %ld kB", &peakKiB) == 1) break;
        std::fclose(f);
      }
      r.peakMiB = std::max(r.peakMiB, static_cast<double>(peakKiB) / 1024.0);
      usleep(500);
    }
    r.ms = msSince(t0);  // to within the half millisecond of the last wait
    r.ok = done == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  posix_spawn_file_actions_destroy(&quiet);
  fs::remove_all(dir);
  return r;
}

// Whole runs of the game in its own process: their time and the largest peak memory among them.
void timeRuns(benchmark::State& state, const std::vector<std::string>& args, const char* failure) {
  std::vector<double> ms;
  double peak = 0;
  for (auto _ : state) {
    RunResult r = runGame(args);
    if (!r.ok) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(r.ms / 1000.0);
    ms.push_back(r.ms);
    peak = std::max(peak, r.peakMiB);
  }
  report(state, ms);
  state.counters["peak_MiB"] = peak;
}

void BM_ColdStart(benchmark::State& state) { timeRuns(state, {"--frames", "1"}, "the game did not run"); }

void BM_PeakMemory(benchmark::State& state, std::string script, std::string frames) {
  timeRuns(state, {"--frames", frames, "--script", std::string(GAME_TEST_DIR) + "/scripts/" + script},
           "the script's run did not end well");
}

const bool registered = [] {
  for (const std::string& scene : authoredScenes()) {
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + scene).c_str(), BM_SceneLoad, scene)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(7);
    benchmark::RegisterBenchmark(("BM_SceneChange/" + scene).c_str(), BM_SceneChange, scene)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(7);
  }
  benchmark::RegisterBenchmark("BM_ColdStart", BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);
  // The home-to-level flow (55 s), and the whole game as the robot plays it where that script exists.
  benchmark::RegisterBenchmark("BM_FlowPeakMemory", BM_PeakMemory, "Flow.script", "3300")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  if (fs::exists(fs::path(GAME_TEST_DIR) / "scripts" / "Journey.script")) {
    benchmark::RegisterBenchmark("BM_JourneyPeakMemory", BM_PeakMemory, "Journey.script", "18000")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
