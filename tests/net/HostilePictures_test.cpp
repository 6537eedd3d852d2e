// Pictures an attacker or a broken server would send, through the real frame loop and the real web
// client against the development server: each one ends as an ordinary picture error while the frames
// go on, and none reaches the decoder unchecked.
#include <gtest/gtest.h>

#include <memory>

#include "net/NetTestSupport.h"
#include "platform/net/HttpClient.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace {

using eng::net::ClientSettings;
using eng::net::HttpClient;
using eng::net::RequestOptions;
using eng::net::WebRequestPtr;
using namespace std::chrono_literals;
namespace hostile = nettest::hostile;

/// A PNG whose header says w x h, for the checks that come before decoding.
std::string pngDeclaring(uint32_t w, uint32_t h, const std::string& rest = {}) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  hostile::putBe32(ihdr, w);
  hostile::putBe32(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  png += hostile::pngChunk("IHDR", ihdr);
  png += rest;
  png += hostile::pngChunk("IEND", "");
  return png;
}

class HostilePictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new nettest::TempDir;
    nettest::writePicture(*dir / "good.png", 16, 8, nettest::Encoding::Png,
                          [](int, int y) { return nettest::redOverBlue(8, y); });
    server = new devsrv::DevServer(dir->path());
    ASSERT_TRUE(server->start()) << server->error();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
    delete dir;
    dir = nullptr;
  }
  void TearDown() override { server->clearOverrides(); }

  /// Serves `bytes` at `path` and returns its address.
  static std::string serve(const std::string& path, std::string bytes) {
    server->setOverride(path, {.body = std::move(bytes)});
    return server->url(path);
  }

  void SetUp() override { h.rt->http.setDecodeClock(frameClock(gameTime)); }

  /// Game time as the decode clock: a decode's time limit then counts frames, not the machine's speed.
  static eng::net::PictureWorker::Clock frameClock(const double& seconds) {
    return [&seconds] {
      return std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    };
  }

  /// Steps the game's frames while the request is pending (the server and the worker get a moment between
  /// them); returns how many frames were stepped (at most a minute's worth).
  int framesWhilePending(const WebRequestPtr& req) {
    int frames = 0;
    const uint64_t first = h.world.frameCount();
    while (!req->done() && frames < 60 * 60) {
      std::this_thread::sleep_for(1ms);
      h.step();
      gameTime = h.world.unscaledTime();
      ++frames;
    }
    EXPECT_EQ(h.world.frameCount() - first, static_cast<uint64_t>(frames));
    return frames;
  }

  test::Harness h;
  double gameTime = 0;  // the decode clock: the world's time at the last frame
  static nettest::TempDir* dir;
  static devsrv::DevServer* server;
};
nettest::TempDir* HostilePictures::dir = nullptr;
devsrv::DevServer* HostilePictures::server = nullptr;

struct HostileCase {
  const char* name;
  std::function<std::string()> bytes;
  std::function<void(RequestOptions&)> options;  // null: the client's defaults with SVG taken
  const char* error;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class RefusedBeforeDecoding : public HostilePictures, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(RefusedBeforeDecoding, IsAPictureErrorWithALogLineAndTheFramesGoOn) {
  const HostileCase& c = GetParam();
  const std::string address = serve(std::string("/") + c.name, c.bytes());
  RequestOptions opts = h.rt->http.defaults();
  opts.picture.svg = true;
  if (c.options) c.options(opts);
  WebRequestPtr req = h.rt->http.getPicture(address, opts);
  framesWhilePending(req);
  ASSERT_TRUE(req->done());
  EXPECT_FALSE(req->ok());
  EXPECT_EQ(req->texture(), nullptr);
  EXPECT_EQ(req->error().rfind(c.error, 0), 0u) << req->error();
  bool logged = false;
  for (const auto& line : h.log())
    logged = logged || line.rfind("net: picture " + address + " refused: " + req->error(), 0) == 0;
  EXPECT_TRUE(logged) << testing::PrintToString(h.log());
  EXPECT_EQ(h.rt->http.running(), 0u);
  EXPECT_EQ(h.rt->http.abandonedDecodes(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bodies, RefusedBeforeDecoding, ::testing::Values(
  // 1.3 KB whose IDAT declares 80 MB: the decoder would wait for data that never comes.
  HostileCase{"IdatBomb", hostile::idatBombPng, nullptr, "picture does not decode (PNG chunk of 83886080 bytes"},
  HostileCase{"ChunkPastTheEnd", [] { return pngDeclaring(8, 8).substr(0, 40); }, nullptr,
              "picture does not decode (PNG chunk"},
  HostileCase{"HugeSvg", hostile::hugeSvg, nullptr, "picture too large (30000x30000"},
  HostileCase{"SizelessSvg", hostile::sizelessSvg, nullptr, "SVG declares no size"},
  // The size of a creative: far more than any authored one, far less than an hour of rasterising.
  HostileCase{"LongPathSvg", [] { return hostile::longPathSvg(); },
              [](RequestOptions& o) { o.picture.maxBytes = 512u << 10; }, "picture file too large"},
  HostileCase{"PixelCount", [] { return pngDeclaring(2000, 2000); },
              [](RequestOptions& o) { o.picture.maxPixels = 1000 * 1000; },
              "picture too large (2000x2000, limit 1000000 pixels)"},
  HostileCase{"SvgWhereOnlyPicturesGo", hostile::hugeSvg, [](RequestOptions& o) { o.picture.svg = false; },
              "not a PNG or JPEG picture"}),
  [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HostilePictures, ADecodeThatRunsPastItsTimeIsAbandonedWhileTheFramesGoOn) {
  // Small in bytes, seconds to rasterise: the decode runs into its time limit of two seconds.
  const std::string address = serve("/slow.svg", hostile::longPathSvg(160u << 10));
  RequestOptions opts = h.rt->http.defaults();
  opts.picture.svg = true;
  WebRequestPtr req = h.rt->http.getPicture(address, opts);
  int frames = framesWhilePending(req);
  ASSERT_TRUE(req->done());
  // Two seconds of frames at least went by while the picture was pending, and the frames went on.
  EXPECT_GE(frames, 120);
  EXPECT_EQ(req->error(), "picture took too long to decode");
  EXPECT_EQ(h.rt->http.abandonedDecodes(), 1);
  EXPECT_TRUE(h.logged("net: picture " + address + " refused: picture took too long to decode"));

  // A fresh worker takes the next picture.
  WebRequestPtr next = h.rt->http.getPicture(server->url("/good.png"));
  framesWhilePending(next);
  ASSERT_TRUE(next->ok()) << next->error();
  EXPECT_EQ(next->texture()->width(), 16);
}

/// Polls as the frame loop does, `step` seconds on `clock` each time (a frame by default); returns how
/// many polls it took. A step of 0 lets a decode take what real time it needs, on any machine.
int pollsUntilDone(HttpClient& http, const WebRequestPtr& req, double& clock, double step = 1.0 / 60) {
  int polls = 0;
  while (!req->done() && polls < 20000) {
    http.poll();
    clock += step;
    ++polls;
    if (!req->done()) std::this_thread::sleep_for(1ms);
  }
  return polls;
}

TEST_F(HostilePictures, AfterTwoAbandonedDecodesTheRunTakesNoMorePictures) {
  ClientSettings s;
  s.decodeTimeout = 100ms;  // six frames
  s.maxAbandonedDecodes = 2;
  HttpClient http(s);
  double clock = 0;
  http.setDecodeClock(frameClock(clock));
  RequestOptions opts = http.defaults();
  opts.picture.svg = true;
  const std::string slow = serve("/slow.svg", hostile::longPathSvg(32u << 10));
  const std::string good = server->url("/good.png");

  // Queued behind a decode that is abandoned, a picture still decodes on the fresh worker.
  WebRequestPtr first = http.getPicture(slow, opts);
  WebRequestPtr queued = http.getPicture(good, opts);
  pollsUntilDone(http, first, clock);
  pollsUntilDone(http, queued, clock, 0);
  EXPECT_EQ(first->error(), "picture took too long to decode");
  EXPECT_TRUE(queued->ok()) << queued->error();
  EXPECT_EQ(http.abandonedDecodes(), 1);

  WebRequestPtr second = http.getPicture(slow, opts);
  pollsUntilDone(http, second, clock);
  EXPECT_EQ(second->error(), "picture took too long to decode");
  EXPECT_EQ(http.abandonedDecodes(), 2);
  EXPECT_TRUE(eng::Log::contains("net: 2 picture decodes ran past their time; no more pictures this run"));

  // From here every picture is an error, a good one too; text requests go on.
  WebRequestPtr after = http.getPicture(good, opts);
  pollsUntilDone(http, after, clock, 0);
  EXPECT_EQ(after->error(), "picture decoding stopped for this run");
  EXPECT_EQ(http.abandonedDecodes(), 2);
  WebRequestPtr text = http.getText(server->url("/good.png"), [] {
    RequestOptions o;
    o.maxBodyBytes = 1 << 20;
    return o;
  }());
  pollsUntilDone(http, text, clock, 0);
  EXPECT_TRUE(text->ok()) << text->error();
}

TEST_F(HostilePictures, ACancelledDecodeIsDroppedAndItsResultNeverLands) {
  HttpClient http;
  const std::string slow = serve("/slow.svg", hostile::longPathSvg(32u << 10));
  RequestOptions opts = http.defaults();
  opts.picture.svg = true;
  WebRequestPtr req = http.getPicture(slow, opts);
  // Until the body is in and handed to the worker.
  for (int i = 0; i < 5000 && http.running() > 0 && !req->done(); ++i) {
    http.poll();
    std::this_thread::sleep_for(1ms);
    if (server->requestCount("/slow.svg") > 0 && i > 50) break;
  }
  ASSERT_FALSE(req->done());
  req->cancel();
  EXPECT_EQ(req->error(), "cancelled");
  EXPECT_EQ(http.running(), 0u);
  for (int i = 0; i < 500; ++i) {
    http.poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(req->texture(), nullptr);
  EXPECT_EQ(req->error(), "cancelled");
}

}  // namespace
