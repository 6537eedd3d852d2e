// A long session's sounds: the heap the game holds after many plays, on SDL_mixer (the dummy driver) and
// on the silent audio of headless runs. Flat means no play leaves anything behind; "kept by a listener"
// shows what keeping every play would cost (a test's play log does that).
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Session.h"

namespace {

/// Every play, kept for the whole run.
class KeepEveryPlay final : public eng::PlayListener {
 public:
  void played(const eng::PlayRecord& play) override { plays.push_back(play); }
  std::vector<eng::PlayRecord> plays;
};

// Bytes handed out by malloc, the large blocks it maps on their own included.
size_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A praise every frame, a music loop restarted every second: far more than any level plays.
void soak(benchmark::State& state, bool mixer, bool listen) {
  eng::Log::setEcho(false);
  eng::sdl::Session session{{.headless = true, .video = false, .audio = true}};
  std::unique_ptr<eng::sdl::MixerAudio> out;
  game::RuntimeOptions ro;
  ro.dataDir = ":memory:";
  game::Runtime rt(ro);
  if (mixer) {
    out = std::make_unique<eng::sdl::MixerAudio>();
    if (!out->ok()) {
      state.SkipWithError(out->error().c_str());
      return;
    }
    rt.useMixerSounds();
    rt.world.setAudio(out.get());
  }
  KeepEveryPlay kept;
  if (listen) rt.world.audio().setPlayListener(&kept);
  auto errors = rt.world.loadSceneJson(R"({"objects": [
    {"name": "Praise", "components": [{"type": "AudioSource", "clip": "sounds/praise1.wav"}]},
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true}]}
  ]})", "Soak.json", "Soak");
  if (!errors.empty()) {
    state.SkipWithError(errors.front().c_str());
    return;
  }
  auto* praise = rt.world.find("Praise")->get<eng::AudioSource>();
  auto* music = rt.world.find("Music")->get<eng::AudioSource>();
  auto frame = [&](int64_t i) {
    praise->play();
    if (i % 60 == 0) music->play();
    rt.world.step(1.0f / 60.0f);
  };
  for (int64_t i = 0; i < 600; ++i) frame(i);  // every voice and channel made
  const size_t before = heapInUse();
  int64_t frames = 0;
  for (auto _ : state) frame(frames++);
  const double grown = static_cast<double>(heapInUse()) - static_cast<double>(before);
  const double plays = static_cast<double>(frames + (frames + 59) / 60);
  state.counters["plays"] = plays;
  state.counters["heap_B_per_play"] = grown / plays;
  state.counters["heap_KiB_grown"] = grown / 1024;
  rt.world.audio().setPlayListener(nullptr);
}

}  // namespace

static void BM_SoundSoakMixer(benchmark::State& s) { soak(s, true, false); }
static void BM_SoundSoakSilent(benchmark::State& s) { soak(s, false, false); }
static void BM_SoundSoakMixerKeptByAListener(benchmark::State& s) { soak(s, true, true); }
BENCHMARK(BM_SoundSoakMixer)->Iterations(216000)->Unit(benchmark::kMicrosecond);  // an hour of frames
BENCHMARK(BM_SoundSoakSilent)->Iterations(216000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundSoakMixerKeptByAListener)->Iterations(216000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
