// Hostile pictures: what refusing them costs, and the memory a decompression bomb takes when its
// declared size is within the limits (the decoder's buffer, not what the data inflates to).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/NetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sdl/Images.h"

namespace {

void putBe32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
  putBe32(png, static_cast<uint32_t>(data.size()));
  std::string body = type + data;
  png += body;
  putBe32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

/// A side x side RGBA PNG whose IDAT inflates to `inflated` zero bytes (far more than the picture needs).
std::string inflatingBomb(uint32_t side, size_t inflated) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  putBe32(ihdr, side);
  putBe32(ihdr, side);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 20);
  std::string idat;
  for (size_t fed = 0; fed < inflated; fed += zeros.size()) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    int flush = fed + zeros.size() >= inflated ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk(png, "IDAT", idat);
  chunk(png, "IEND", "");
  return png;
}

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

static void BM_RefuseIdatBomb(benchmark::State& state) {
  const std::string png = nettest::hostile::idatBombPng();
  for (auto _ : state) benchmark::DoNotOptimize(eng::checkPicture(png.data(), png.size()));
}
BENCHMARK(BM_RefuseIdatBomb);

static void BM_RefuseHugeSvg(benchmark::State& state) {
  const std::string svg = nettest::hostile::hugeSvg();
  eng::PictureLimits limits;
  limits.svg = true;
  for (auto _ : state) benchmark::DoNotOptimize(eng::checkPicture(svg.data(), svg.size(), limits));
}
BENCHMARK(BM_RefuseHugeSvg);

/// 80 MB of pixel data behind a 2048 x 2048 header: the peak grows by the 16 MB picture held three
/// times at most (decoded surface, converted copy, texture), about 48 MB, whatever the data inflates to.
static void BM_DecodeInflatingBomb(benchmark::State& state) {
  eng::Log::setEcho(false);
  const std::string png = inflatingBomb(2048, 80u << 20);
  const long before = peakRssKb();
  for (auto _ : state) {
    eng::PictureResult r = eng::decodePicture(png.data(), png.size());
    benchmark::DoNotOptimize(r.texture);
  }
  state.counters["file_kb"] = static_cast<double>(png.size()) / 1024;
  state.counters["peak_growth_mb"] = static_cast<double>(peakRssKb() - before) / 1024;
}
BENCHMARK(BM_DecodeInflatingBomb)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
