// Cost of one frame of rubbing (a 60 × 60 brush pass, the upload of what changed and the coverage
// reading) by picture size, against the full-rescan way: upload the whole picture and recount every
// pixel each frame. The upload is the copy into the display's picture that the renderer makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "platform/core/BuiltinComponents.h"
#include "platform/core/World.h"
#include "play/paint/Paint.h"

namespace {

constexpr int kBrush = 60;

// The display's copy of the picture; an upload copies the pending rectangle into it row by row.
struct Display {
  std::vector<eng::Rgba8> pixels;
  void upload(eng::Texture& t) {
    if (pixels.size() != t.data().size()) pixels.resize(t.data().size());
    eng::IntRect r = t.pendingUpload();
    for (int row = r.y; row < r.y + r.h; ++row) {
      size_t at = static_cast<size_t>(row) * t.width() + r.x;
      std::memcpy(&pixels[at], &t.data()[at], sizeof(eng::Rgba8) * r.w);
    }
    t.clearPendingUpload();
  }
};

struct Rubbing {
  eng::World world;
  Paint* paint = nullptr;
  eng::GameObject* tip = nullptr;
  std::vector<eng::Vec3> path;
  size_t frame = 0;
  Display display;

  Rubbing(int size, bool scattered) {
    std::mt19937 rng(7);
    auto picture = std::make_shared<eng::Texture>(size, size);
    auto target = std::make_shared<eng::Texture>(size, size);
    for (auto& p : picture->mutableData()) p = {200, 150, 100, static_cast<uint8_t>(rng() % 3 ? 255 : 0)};
    for (auto& p : target->mutableData()) p = {10, 220, 30, 255};
    eng::GameObject* o = world.createObject("Picture");
    auto* r = o->add<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::create(picture, {0, 0, size, size}, {0.5f, 0.5f}, 100);
    paint = o->add<Paint>();
    paint->TargetTexture = target;
    paint->RectPaint_Width = paint->RectPaint_Height = kBrush;
    tip = world.createObject("Tip");
    const float half = size / 200.0f;
    if (scattered) {
      // Every frame somewhere else: the worst case for the caches, not a real stroke.
      std::uniform_real_distribution<float> where(-half, half);
      for (int i = 0; i < 4096; ++i) path.push_back({where(rng), where(rng), 0});
    } else {
      // A child's rub: back and forth across the whole picture, 8 pixels a frame, rows 0.4 apart.
      bool right = true;
      for (float y = half; y > -half; y -= 0.4f, right = !right)
        for (float x = -half; x < half; x += 0.08f) path.push_back({right ? x : -x, y, 0});
    }
    display.upload(*paint->pictureTexture());
  }
  void pass() {
    tip->setWorldPosition(path[frame % path.size()]);
    if ((frame++ / 64) % 2)
      paint->ClearTexure(tip);
    else
      paint->PaintTexture(tip);
  }
};

// One frame of rubbing: the pass, the upload and the coverage reading.
void rubFrame(Rubbing& rub) {
  rub.pass();
  rub.display.upload(*rub.paint->pictureTexture());
  benchmark::DoNotOptimize(rub.paint->CheckPixel());
}

// The same frame the full-rescan way: the whole picture uploaded and recounted.
void rubFrameFullRescan(Rubbing& rub) {
  eng::Texture& tex = *rub.paint->pictureTexture();
  rub.pass();
  tex.apply();
  rub.display.upload(tex);
  int64_t count = 0;
  for (const eng::Rgba8& p : tex.data()) count += Paint::counted(p);
  benchmark::DoNotOptimize(static_cast<float>(count) * 100.0f / static_cast<float>(rub.paint->CountPixels));
}

// Microseconds per frame over at least 0.2 s, measured once per case, for the ratios in the counters.
double referenceMicros(int size, bool scattered, bool fullRescan) {
  static std::map<std::tuple<int, bool, bool>, double> known;
  auto key = std::make_tuple(size, scattered, fullRescan);
  if (auto it = known.find(key); it != known.end()) return it->second;
  Rubbing rub(size, scattered);
  for (int i = 0; i < 64; ++i) fullRescan ? rubFrameFullRescan(rub) : rubFrame(rub);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int64_t frames = 0;
  do {
    for (int i = 0; i < 16; ++i, ++frames) fullRescan ? rubFrameFullRescan(rub) : rubFrame(rub);
  } while (Clock::now() - start < std::chrono::milliseconds(200));
  return known[key] = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

// Counters: x_full_rescan, how many times faster than the full-rescan frame of the same case;
// x_256, this frame's cost over the 256² frame of the same stroke (1 means flat).
void BM_RubFrame(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool scattered = state.range(1) != 0;
  Rubbing rub(size, scattered);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) rubFrame(rub);
  const double us =
      std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["x_full_rescan"] = referenceMicros(size, scattered, true) / us;
  state.counters["x_256"] = us / referenceMicros(256, scattered, false);
}

// The frame without the display's copy, to tell the brush's share of the cost from the renderer's.
void BM_RubPassAndCoverage(benchmark::State& state) {
  Rubbing rub(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    rub.pass();
    rub.paint->pictureTexture()->clearPendingUpload();
    benchmark::DoNotOptimize(rub.paint->CheckPixel());
  }
}

void BM_RubFrameFullRescan(benchmark::State& state) {
  Rubbing rub(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) rubFrameFullRescan(rub);
}

// Arguments: picture size in pixels, and 1 for a brush that lands somewhere else every frame.
BENCHMARK(BM_RubFrame)
    ->ArgNames({"size", "scattered"})
    ->ArgsProduct({{256, 512, 1024, 2048}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubPassAndCoverage)
    ->ArgNames({"size", "scattered"})
    ->ArgsProduct({{256, 2048}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubFrameFullRescan)
    ->ArgNames({"size", "scattered"})
    ->ArgsProduct({{256, 1024, 2048}, {0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
