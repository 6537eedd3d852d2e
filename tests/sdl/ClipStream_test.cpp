// Long clips read from their WAV files as they play: the header is read strictly, the samples come out
// as the file has them (converted where the mixer's format differs), loops rewind, and a file that
// ends early or shrinks ends the clip rather than spinning the audio thread.
#include "platform/sdl/ClipStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Harness.h"

using eng::sdl::ClipStream;
using eng::sdl::WavLayout;

namespace {

void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<int>(v & 0xFFFF));
  put16(s, static_cast<int>(v >> 16));
}

struct WavSpec {
  // Every field has its default, so a case names only what it changes.
  int tag = 1;
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  int align = -1;            // -1: what the format says
  std::string before;        // a chunk of this many 'x' bytes before "fmt " ... written as "LIST"
  bool dataFirst = false;    // "data" ahead of "fmt "
  int64_t claimedExtra = 0;  // the data chunk's size says this many bytes more than there are
};

/// The default layout with one thing changed.
WavSpec spec(void (*change)(WavSpec&)) {
  WavSpec w;
  change(w);
  return w;
}

std::string wav(const WavSpec& w, const std::vector<int16_t>& samples) {
  std::string fmt, data, body;
  put16(fmt, w.tag);
  put16(fmt, w.channels);
  put32(fmt, static_cast<uint32_t>(w.rate));
  const int align = w.align >= 0 ? w.align : w.channels * w.bits / 8;
  put32(fmt, static_cast<uint32_t>(w.rate * align));
  put16(fmt, align);
  put16(fmt, w.bits);
  for (int16_t v : samples) put16(data, v);
  auto chunk = [&](const char* id, const std::string& bytes, int64_t extra = 0) {
    body += id;
    put32(body, static_cast<uint32_t>(bytes.size() + extra));
    body += bytes;
    if (bytes.size() % 2) body += '\0';
  };
  if (!w.before.empty()) chunk("LIST", w.before);
  if (w.dataFirst) chunk("data", data, w.claimedExtra);
  chunk("fmt ", fmt);
  if (!w.dataFirst) chunk("data", data, w.claimedExtra);
  std::string file = "RIFF";
  put32(file, static_cast<uint32_t>(body.size() + 4));
  return file + "WAVE" + body;
}

class ClipStreamTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = (temp / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  bool layoutOf(const std::string& path, WavLayout& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    bool ok = eng::sdl::readWavLayout(rw, out);
    if (rw) SDL_RWclose(rw);
    return ok;
  }
  /// Everything `s` writes in `pieces` calls of `piece` bytes, as 16-bit samples.
  static std::vector<int16_t> drain(ClipStream& s, int pieces, int piece) {
    std::vector<uint8_t> bytes(static_cast<size_t>(pieces) * piece);
    for (int i = 0; i < pieces; ++i) s.fill(bytes.data() + static_cast<size_t>(i) * piece, piece);
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
  }

  test::TempDir temp;
};

std::vector<int16_t> ramp(int n) {
  std::vector<int16_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<int16_t>(1 + (i * 37) % 30000);
  return v;
}

struct HeaderCase {
  const char* name;
  WavSpec spec;
  bool ok;
  int64_t dataBytes;  // when ok
};

class WavHeaders : public ClipStreamTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WavHeaders, OnlyPlainPcmIsStreamedAndTheDataIsWhatTheFileHolds) {
  const HeaderCase& c = GetParam();
  WavLayout l;
  ASSERT_EQ(layoutOf(write("a.wav", wav(c.spec, ramp(1000))), l), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(l.dataBytes, c.dataBytes);
  EXPECT_EQ(l.rate, c.spec.rate);
  EXPECT_EQ(l.channels, c.spec.channels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavHeaders,
    ::testing::Values(HeaderCase{"Mono16", {}, true, 2000},
                      HeaderCase{"AnOddChunkBeforeIsSkippedWithItsPadding", spec([](WavSpec& w) { w.before = "abc"; }),
                                 true, 2000},
                      HeaderCase{"AHeaderClaimingMoreThanTheFileHasIsCut",
                                 spec([](WavSpec& w) { w.claimedExtra = 1 << 20; }), true, 2000},
                      HeaderCase{"Stereo16", spec([](WavSpec& w) { w.channels = 2; }), true, 2000},
                      HeaderCase{"FloatIsLeftToTheDecoder", spec([](WavSpec& w) { w.tag = 3; }), false, 0},
                      HeaderCase{"TwentyFourBitIsLeftToTheDecoder", spec([](WavSpec& w) { w.bits = 24; }), false, 0},
                      HeaderCase{"ABlockAlignThatDisagrees", spec([](WavSpec& w) { w.align = 3; }), false, 0},
                      HeaderCase{"DataBeforeItsFormat", spec([](WavSpec& w) { w.dataFirst = true; }), false, 0},
                      HeaderCase{"NoRate", spec([](WavSpec& w) { w.rate = 0; }), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipStreamTest, NotAWavOrACutHeaderIsNoLayout) {
  WavLayout l;
  EXPECT_FALSE(layoutOf(write("text.wav", "hello, not a sound"), l));
  EXPECT_FALSE(layoutOf(write("cut.wav", wav({}, ramp(10)).substr(0, 30)), l));
  EXPECT_FALSE(eng::sdl::readWavLayout(nullptr, l));
}

TEST_F(ClipStreamTest, TheSamplesComeOutAsTheFileHasThemThenSilence) {
  const std::vector<int16_t> samples = ramp(5000);
  const std::string path = write("clip.wav", wav({}, samples));
  WavLayout l;
  ASSERT_TRUE(layoutOf(path, l));
  auto s = ClipStream::open(path, l, false, AUDIO_S16LSB, 1, 44100);
  ASSERT_NE(s, nullptr);
  // Odd-sized pieces, as the mixer's pieces fall between its loops of the carrier.
  std::vector<int16_t> out = drain(*s, 40, 334);
  ASSERT_GE(out.size(), samples.size() + 100);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin()));
  EXPECT_TRUE(
      std::all_of(out.begin() + static_cast<long>(samples.size()), out.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(s->ended());
}

TEST_F(ClipStreamTest, ALoopStartsAgainAtTheFirstSample) {
  const std::vector<int16_t> samples = ramp(3000);
  const std::string path = write("loop.wav", wav(spec([](WavSpec& w) { w.before = "x"; }), samples));
  WavLayout l;
  ASSERT_TRUE(layoutOf(path, l));
  auto s = ClipStream::open(path, l, true, AUDIO_S16LSB, 1, 44100);
  ASSERT_NE(s, nullptr);
  std::vector<int16_t> out = drain(*s, 25, 600);  // 2.5 times round
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i % samples.size()]) << "sample " << i;
  EXPECT_FALSE(s->ended());
}

TEST_F(ClipStreamTest, AnotherRateIsConvertedToTheMixers) {
  const std::vector<int16_t> steady(11025, 8000);  // half a second at 22,050 Hz
  const std::string path = write("slow.wav", wav(spec([](WavSpec& w) { w.rate = 22050; }), steady));
  WavLayout l;
  ASSERT_TRUE(layoutOf(path, l));
  EXPECT_DOUBLE_EQ(l.seconds(), 0.5);
  auto s = ClipStream::open(path, l, false, AUDIO_S16LSB, 1, 44100);
  ASSERT_NE(s, nullptr);
  std::vector<int16_t> out = drain(*s, 100, 1024);
  const long loud = std::count_if(out.begin(), out.end(), [](int16_t v) { return v > 4000; });
  // The same half second at the mixer's rate, less the few milliseconds SDL's resampler keeps back.
  EXPECT_NEAR(loud, 22050, 1100);
  EXPECT_TRUE(s->ended());
}

TEST_F(ClipStreamTest, AFileThatShrankEndsTheClipEvenWhenItLoops) {
  const std::string bytes = wav({}, ramp(4000));
  const std::string path = write("shrinks.wav", bytes);
  WavLayout l;
  ASSERT_TRUE(layoutOf(path, l));
  // Replaced by its header alone between loading and playing.
  write("shrinks.wav", bytes.substr(0, static_cast<size_t>(l.dataOffset)));
  auto s = ClipStream::open(path, l, true, AUDIO_S16LSB, 1, 44100);
  ASSERT_NE(s, nullptr);
  std::vector<int16_t> out = drain(*s, 4, 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(s->ended());
  EXPECT_EQ(ClipStream::open((temp / "gone.wav").string(), l, false, AUDIO_S16LSB, 1, 44100), nullptr);
}

}  // namespace
