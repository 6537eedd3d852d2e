// Web requests against the development server on loopback, driven by poll() as the frame loop does.
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "net/NetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "tools/dev-server/DevServer.h"

namespace {

using eng::net::ClientSettings;
using eng::net::HttpClient;
using eng::net::HttpRequest;
using eng::net::HttpRequestPtr;
using eng::net::RequestOptions;
using namespace std::chrono_literals;
using nettest::Encoding;

// Runs a web client against a local server and checks what a finished request holds: its outcome
// text, HTTP status, body, texture and the log line left behind. A test starts a request, then
// calls poll() until the request reports done, because transfers and picture decodes advance
// through those calls. The Served fixture shares a server and a folder of generated files among
// the tests of a suite, while the client is new for each test. Tables drive the text and picture
// cases; separate tests cover the picture memory budget, refused addresses, sent headers, dropped
// requests, awaiting from a coroutine, and certificate checks.
const std::string kHello = "hello from the test server\n";

/// One server for the whole program, over a temporary root with text and pictures.
class Served : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite built on the fixture, so Served, TextRequest and
  // PictureRequest each get a folder and a server of their own. The static pointers are filled
  // again after the previous suite's teardown has cleared them.
  static void SetUpTestSuite() {
    dir = new nettest::TempDir;
    nettest::writeFile(*dir / "hello.txt", kHello);
    auto rb = [](int, int y) { return nettest::redOverBlue(32, y); };
    nettest::writePicture(*dir / "good.png", 64, 32, Encoding::Png, rb);
    nettest::writePicture(*dir / "good.jpg", 64, 32, Encoding::Jpeg, rb);
    nettest::writePicture(*dir / "wide.png", 3000, 4, Encoding::Png, rb);
    nettest::writePicture(*dir / "noise.png", 128, 128, Encoding::Png, [](int x, int y) {
      // Only the low eight bits are kept, so neighbouring pixels differ sharply and PNG compresses
      // them poorly. The file must stay above the 1000 bytes of kFewBytes. Pixel (1, 0) gives
      // 7919, whose low byte is 239; times 3 and times 5, cut to a byte, give 205 and 171.
      auto v = static_cast<uint8_t>((x * 7919 + y * 104729) ^ (x * y * 31));
      return eng::Rgba8{v, static_cast<uint8_t>(v * 3), static_cast<uint8_t>(v * 5), 255};
    });
    std::string png = nettest::readFile(*dir / "good.png");
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so 60 bytes keep the header whole and
    // cut the file 27 bytes later. The declared size can still be read and lies within the limits;
    // what fails is the missing data.
    nettest::writeFile(*dir / "broken.png", png.substr(0, 60));
    // Whole files whose data the decoder refuses: they fail on the worker, not in the check before it.
    std::string damaged = png;
    // The byte after the chunk type is the first of the zlib stream. Its low four bits name the
    // compression method, 8 for deflate, and the XOR turns them into 13. The chunk's length is
    // untouched, so the file still looks complete from outside.
    damaged[damaged.find("IDAT") + 4] ^= 0x55;
    nettest::writeFile(*dir / "damaged.png", damaged);
    std::string jpg = nettest::readFile(*dir / "good.jpg");
    // The search finds the baseline frame header; the offset of 4 skips its two marker bytes and
    // its two length bytes.
    jpg[jpg.find("\xff\xc0") + 4] = 7;  // a sample precision no decoder takes
    nettest::writeFile(*dir / "damaged.jpg", jpg);
    // The largest picture the limits let through (16 MiB decoded), a few kilobytes on the wire.
    nettest::writePicture(*dir / "big.png", 2048, 2048, Encoding::Png, [](int, int y) {
      return eng::Rgba8{static_cast<uint8_t>(y), 0, 0, 255};
    });
    server = new devsrv::DevServer(dir->path());
    ASSERT_TRUE(server->start()) << server->error();
  }
  // The server goes before the folder it serves from. Both pointers are cleared so that the next
  // suite starts from null.
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
    delete dir;
    dir = nullptr;
  }
  // Overrides live on the server that the suite shares. Without this, an answer set for one test,
  // such as the delayed "/held", would still be in force in the next.
  void TearDown() override { server->clearOverrides(); }

  static std::string url(const std::string& path) { return server->url(path); }

  // GoogleTest builds a new fixture object per test, so running() counts requests of the current
  // test alone.
  HttpClient http;
  static nettest::TempDir* dir;
  static devsrv::DevServer* server;
};
nettest::TempDir* Served::dir = nullptr;
devsrv::DevServer* Served::server = nullptr;

// ---- text and discarding requests: one shape, many answers ----

/// The options a case changes from the defaults.
enum class Opts { Default, ShortTimeout, LowSpeed, SmallBody };

// Changes only the limit a case is about. The values are paired with the answers in the table: 300
// ms against a delay of 3000 ms, a floor of 1000 bytes per second against a trickle of 20, and
// 65536 bytes against bodies of 200000 or exactly 65536.
RequestOptions options(Opts o) {
  RequestOptions r;
  switch (o) {
    case Opts::Default:
      break;
    case Opts::ShortTimeout:
      r.totalTimeout = 300ms;
      break;
    case Opts::LowSpeed:
      r.lowSpeedBytesPerSecond = 1000;
      r.lowSpeedTime = 1s;
      break;
    case Opts::SmallBody:
      r.maxBodyBytes = 64 * 1024;
      break;
  }
  return r;
}

constexpr auto kText = HttpRequest::Kind::Text;
constexpr auto kDiscard = HttpRequest::Kind::Discard;

// One row of the table: what the server is told to answer, how the client asks, and the state the
// finished request must be in.
struct TextCase {
  const char* name;
  const char* path;
  // A row with no settings here leaves the served folder to answer: "Ok" gets the real hello.txt
  // and "NotFound" a 404.
  devsrv::Override answer;
  Opts opts;
  HttpRequest::Kind kind;
  // Compared with the whole error text, unlike the picture cases, which compare the beginning.
  const char* error;  // "" when the request must succeed
  // 0 when the request ended before a status line came, as in "DelayPastTimeout". A failure after
  // the headers keeps the status: "CutBody" expects 200 together with an error.
  long status;
  // Failed rows expect 0 even where bytes had arrived: "CutBody" sends 100 of 10000 and the
  // request must show none of them. Discard requests expect 0 on success too. The 27 of "Ok" is
  // the length of kHello with its newline.
  long long bodySize;
  // Rows point this into kHello, which is defined earlier in the same source file and is therefore
  // constructed before the table reads it.
  const char* body = nullptr;  // checked when given
};

// clang-format off
const TextCase kTextCases[] = {
  {"Ok",                    "/hello.txt",        {},                                          Opts::Default,      kText,    "",                   200, 27, kHello.c_str()},
  {"NotFound",              "/missing.txt",      {},                                          Opts::Default,      kText,    "HTTP status 404",    404, 0},
  {"ServerError",           "/fail",             {.status = 500},                             Opts::Default,      kText,    "HTTP status 500",    500, 0},
  {"ErrorBodyIsNotUsed",    "/fail-long",        {.status = 503, .generatedBytes = 5000},     Opts::Default,      kText,    "HTTP status 503",    503, 0},
  {"EmptyBodyIsOk",         "/empty",            {.generatedBytes = 0},                       Opts::Default,      kText,    "",                   200, 0},
  {"DelayPastTimeout",      "/slow",             {.delayMs = 3000},                           Opts::ShortTimeout, kText,    "timed out",          0,   0},
  {"StalledTrickle",        "/trickle.txt",      {.generatedBytes = 100000,
                                                  .trickleBytesPerSecond = 20},               Opts::LowSpeed,     kText,    "timed out",          200, 0},
  {"DeclaredBodyTooLarge",  "/big.txt",          {.generatedBytes = 200000},                  Opts::SmallBody,    kText,    "body too large",     200, 0},
  {"StreamedBodyTooLarge",  "/big-chunked.txt",  {.generatedBytes = 200000, .chunked = true}, Opts::SmallBody,    kText,    "body too large",     200, 0},
  {"BodyExactlyAtLimit",    "/limit.txt",        {.generatedBytes = 64 * 1024},               Opts::SmallBody,    kText,    "",                   200, 64 * 1024},
  {"CutBody",               "/cut.txt",          {.generatedBytes = 10000,
                                                  .cutAfterBytes = 100},                      Opts::Default,      kText,    "body cut short",     200, 0},
  {"CutChunkedBody",        "/cut-chunked.txt",  {.generatedBytes = 10000, .chunked = true,
                                                  .cutAfterBytes = 100},                      Opts::Default,      kText,    "body cut short",     200, 0},
  {"RedirectFollowed",      "/moved",            {.status = 302, .location = "/hello.txt"},   Opts::Default,      kText,    "",                   200, 27, kHello.c_str()},
  {"RedirectLoop",          "/loop",             {.status = 302, .location = "/loop"},        Opts::Default,      kText,    "too many redirects", 302, 0},
  {"RedirectToOtherScheme", "/to-ftp",           {.status = 301,
                                                  .location = "ftp://127.0.0.1:1/x"},         Opts::Default,      kText,    "scheme not allowed", 301, 0},
  {"DiscardLargePage",      "/large.html",       {.generatedBytes = 2 * 1024 * 1024},         Opts::SmallBody,    kDiscard, "",                   200, 0},
  {"DiscardSeesTheStatus",  "/gone.html",        {.status = 410},                             Opts::Default,      kDiscard, "HTTP status 410",    410, 0},
};
// clang-format on

class TextRequest : public Served, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextRequest, GivesTheOutcome) {
  const TextCase& c = GetParam();
  // The answer has to be in place before the request is made, since polling may reach the server
  // at once.
  server->setOverride(c.path, c.answer);
  RequestOptions opts = options(c.opts);
  HttpRequestPtr req =
      c.kind == HttpRequest::Kind::Discard ? http.getDiscard(url(c.path), opts) : http.getText(url(c.path), opts);
  // Creating a request must not complete it for a valid address; the outcome arrives through
  // poll().
  EXPECT_FALSE(req->done());
  ASSERT_TRUE(nettest::pollUntilDone(http, req));
  EXPECT_EQ(req->error(), c.error) << req->detail();
  // Success and an empty error text must agree, so a row needs no separate success flag.
  EXPECT_EQ(req->ok(), std::string(c.error).empty());
  EXPECT_EQ(req->status(), c.status);
  EXPECT_EQ(static_cast<long long>(req->body().size()), c.bodySize);
  if (c.body) {
    EXPECT_EQ(req->body(), c.body);
  }
  EXPECT_EQ(req->texture(), nullptr);
  // A finished request has to leave the client's count even though the test still holds a pointer
  // to it.
  EXPECT_EQ(http.running(), 0u);
}

// The case name becomes part of the test name, as in Answers/TextRequest.GivesTheOutcome/CutBody,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Answers, TextRequest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pictures ----

struct PictureCase {
  const char* name;
  const char* path;
  eng::PictureLimits limits;
  // Matched as a prefix, so a row may leave out details that follow, such as the decoder's reason
  // in parentheses.
  const char* error;  // "" when a texture must come
  // Read only for rows that expect a texture; the test returns before these checks when an error
  // is expected.
  int width, height;
  bool lossy;
};

constexpr eng::PictureLimits kDefaultLimits{};
// The values are file bytes, width and height. The 64x32 picture breaks the width limit of 32
// alone, which shows that a request's own limits apply and not just the defaults.
constexpr eng::PictureLimits kNarrow{4u << 20, 32, 2048};
// The dimensions stay generous, so the 128x128 noise picture can fail on its file size alone.
constexpr eng::PictureLimits kFewBytes{1000, 2048, 2048};

// clang-format off
const PictureCase kPictureCases[] = {
  {"Png",           "/good.png",    kDefaultLimits, "",                                            64, 32, false},
  {"Jpeg",          "/good.jpg",    kDefaultLimits, "",                                            64, 32, true},
  {"TooWide",       "/wide.png",    kDefaultLimits, "picture too large (3000x4, limit 2048x2048)", 0,  0,  false},
  {"OverOwnLimit",  "/good.png",    kNarrow,        "picture too large (64x32, limit 32x2048)",    0,  0,  false},
  {"TooManyBytes",  "/noise.png",   kFewBytes,      "picture file too large",                      0,  0,  false},
  {"NotAPicture",   "/hello.txt",   kDefaultLimits, "not a PNG or JPEG picture",                   0,  0,  false},
  {"DoesNotDecode", "/broken.png",  kDefaultLimits, "picture does not decode",                     0,  0,  false},
  {"DamagedPng",    "/damaged.png", kDefaultLimits, "picture does not decode",                     0,  0,  false},
  {"DamagedJpeg",   "/damaged.jpg", kDefaultLimits, "picture does not decode",                     0,  0,  false},
  {"Missing",       "/missing.png", kDefaultLimits, "HTTP status 404",                             0,  0,  false},
};
// clang-format on

class PictureRequest : public Served, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureRequest, GivesATextureOrAnError) {
  const PictureCase& c = GetParam();
  RequestOptions opts;
  opts.picture = c.limits;
  HttpRequestPtr req = http.getPicture(url(c.path), opts);
  ASSERT_TRUE(nettest::pollUntilDone(http, req));
  if (*c.error) {
    EXPECT_FALSE(req->ok());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the whole text.
    EXPECT_EQ(req->error().rfind(c.error, 0), 0u) << req->error();
    EXPECT_EQ(req->texture(), nullptr);
    return;
  }
  ASSERT_TRUE(req->ok()) << req->error();
  ASSERT_NE(req->texture(), nullptr);
  const eng::Texture& t = *req->texture();
  EXPECT_EQ(t.width(), c.width);
  EXPECT_EQ(t.height(), c.height);
  EXPECT_EQ(t.name(), url(c.path));
  // A picture request hands over the texture; the encoded file must not remain in the body.
  EXPECT_TRUE(req->body().empty());
  // Texture rows count from the bottom: the picture's top half (red) is at high y.
  const eng::Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // PNG must give back the exact colours, while JPEG compression shifts them a little.
  int tol = c.lossy ? 24 : 0;
  // For the 64x32 picture these two checks read (3, 30), near the top, and (61, 1), near the
  // bottom. A picture turned upside down would swap red and blue.
  EXPECT_TRUE(nettest::near(t.pixel(3, t.height() - 2), red, tol));
  EXPECT_TRUE(nettest::near(t.pixel(t.width() - 3, 1), blue, tol));
  // Storage runs the other way from pixel(): its first element belongs to the picture's top row,
  // so it must be red.
  EXPECT_TRUE(nettest::near(t.data().front(), red, tol));
}

INSTANTIATE_TEST_SUITE_P(Answers, PictureRequest, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Served, DecodedPicturesStayWithinOneMemoryBudget) {
  // Three of the largest pictures fill the budget; the fourth is refused until one of them is let go.
  eng::Log::setCapture(true);
  // The log is emptied first because the count further down must see this test's lines alone.
  eng::Log::clear();
  std::vector<HttpRequestPtr> held;
  for (int i = 0; i < 3; ++i) {
    // One decoded picture takes 2048 x 2048 x 4 bytes, or 16 MiB, so three reach the 48 MiB budget
    // exactly. The query keeps the addresses apart for the log check while the same file answers.
    // Keeping the requests in the vector keeps their textures alive.
    held.push_back(http.getPicture(url("/big.png?" + std::to_string(i))));
    ASSERT_TRUE(nettest::pollUntilDone(http, held.back()));
    ASSERT_TRUE(held.back()->ok()) << held.back()->error();
  }
  HttpRequestPtr fourth = http.getPicture(url("/big.png?3"));
  ASSERT_TRUE(nettest::pollUntilDone(http, fourth));
  EXPECT_EQ(fourth->error(), "pictures in memory over their budget (2048x2048 needs 16 MiB, 48 MiB of 48 MiB in use)");
  EXPECT_EQ(eng::Log::count("net: picture " + url("/big.png?3") + " refused: " + fourth->error()), 1);
  // A small picture does not fit either while the budget is full.
  HttpRequestPtr small = http.getPicture(url("/good.png"));
  ASSERT_TRUE(nettest::pollUntilDone(http, small));
  EXPECT_FALSE(small->ok());

  // The texture is what holds the memory: a copy kept past its request still counts.
  eng::TexturePtr kept = held[0]->texture();
  // Erasing drops the first request, but the pointer taken above still owns its texture, so the
  // budget must stay full.
  held.erase(held.begin());
  HttpRequestPtr again = http.getPicture(url("/good.png"));
  ASSERT_TRUE(nettest::pollUntilDone(http, again));
  EXPECT_FALSE(again->ok());
  // This releases the last owner and frees 16 MiB. The next picture needs exactly that amount, so
  // it succeeds only if the whole share was given back.
  kept.reset();
  again = http.getPicture(url("/big.png?4"));
  ASSERT_TRUE(nettest::pollUntilDone(http, again));
  EXPECT_TRUE(again->ok()) << again->error();
  eng::Log::setCapture(false);
}

// ---- addresses refused before any transfer ----

TEST(HttpClientAddress, RefusesOtherSchemesAndBadAddressesAtOnce) {
  HttpClient http;
  const std::pair<const char*, const char*> cases[] = {
      {"ftp://127.0.0.1/x", "scheme not allowed"},
      {"file:///etc/passwd", "scheme not allowed"},
      {"gopher://127.0.0.1/x", "scheme not allowed"},
      {"not an address", "bad address"},
      {"", "bad address"},
  };
  for (auto [address, error] : cases) {
    HttpRequestPtr req = http.getText(address);
    // No poll() comes before this check: a refused address must give a request that is already
    // complete and was never counted as running.
    EXPECT_TRUE(req->done()) << address;
    EXPECT_EQ(req->error(), error) << address;
    EXPECT_EQ(http.running(), 0u);
  }
}

TEST(HttpClientAddress, ConnectionRefusedIsAnError) {
  int port = nettest::closedPort();
  ASSERT_GT(port, 0);
  HttpClient http;
  // The list is built before the loop starts, so both requests are under way together, and polling
  // for the first may finish the second as well.
  for (HttpRequestPtr req : {http.getText("http://127.0.0.1:" + std::to_string(port) + "/x"),
                             http.getDiscard("http://127.0.0.1:" + std::to_string(port) + "/probe.html")}) {
    ASSERT_TRUE(nettest::pollUntilDone(http, req));
    EXPECT_EQ(req->error(), "connection failed") << req->detail();
    // No HTTP answer came, so there is no status to report.
    EXPECT_EQ(req->status(), 0);
  }
}

// ---- what goes out ----

TEST_F(Served, SendsOnlyTheGameNameAndNoCookies) {
  // A cookie engine would send the cookie on with the redirected request.
  server->setOverride("/cookie",
                      {.status = 302, .location = "/hello.txt", .headers = {{"Set-Cookie", "visitor=42; Path=/"}}});
  HttpRequestPtr req = http.getText(url("/cookie"));
  ASSERT_TRUE(nettest::pollUntilDone(http, req));
  // The text of hello.txt proves that the redirect was followed. The headers read next then belong
  // to the second request, the one a stored cookie would have travelled with.
  ASSERT_EQ(req->body(), kHello) << req->error();
  auto headers = server->lastHeaders("/hello.txt");
  auto ua = headers.find("User-Agent");
  ASSERT_NE(ua, headers.end());
  EXPECT_EQ(ua->second, "Quillamere");
  EXPECT_EQ(headers.count("Cookie"), 0u);
  EXPECT_EQ(headers.count("Referer"), 0u);
}

// ---- dropping and cancelling ----

TEST_F(Served, DroppedRequestsAreCancelledAndTheClientGoesOn) {
  // The delay outlasts the steps of this test, and the picture body would need 100 seconds at 1000
  // bytes per second, so neither can finish before it is dropped.
  server->setOverride("/held", {.delayMs = 2000});
  server->setOverride("/held-body.png", {.generatedBytes = 100000, .trickleBytesPerSecond = 1000});
  HttpRequestPtr neverPolled = http.getText(url("/held"));
  HttpRequestPtr inFlight = http.getText(url("/held"));
  HttpRequestPtr midBody = http.getPicture(url("/held-body.png"));
  EXPECT_EQ(http.running(), 3u);
  // Releasing the last pointer is itself the cancellation; here it happens before the client has
  // polled even once.
  neverPolled.reset();
  EXPECT_EQ(http.running(), 2u);
  // Poll until both reached the server, so they are dropped mid-transfer.
  for (int i = 0; i < 5000 && (server->requestCount("/held") < 1 || server->requestCount("/held-body.png") < 1); ++i) {
    http.poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GE(server->requestCount("/held-body.png"), 1);
  // Being counted by the server does not mean the client has read anything yet; these rounds give
  // the picture's body a chance to start arriving.
  for (int i = 0; i < 20; ++i) http.poll();
  inFlight.reset();
  midBody.reset();
  EXPECT_EQ(http.running(), 0u);
  // A poll straight after the drops checks that the client does not touch the requests that are
  // gone.
  http.poll();

  HttpRequestPtr after = http.getText(url("/hello.txt"));
  ASSERT_TRUE(nettest::pollUntilDone(http, after));
  EXPECT_EQ(after->body(), kHello);
}

TEST_F(Served, CancelEndsTheRequestAtOnce) {
  server->setOverride("/held", {.delayMs = 2000});
  HttpRequestPtr req = http.getText(url("/held"));
  http.poll();
  req->cancel();
  // The request is complete as soon as cancel() returns, with no further poll().
  EXPECT_TRUE(req->done());
  EXPECT_EQ(req->error(), "cancelled");
  EXPECT_EQ(http.running(), 0u);
  req->cancel();  // a second cancel changes nothing
  EXPECT_EQ(req->error(), "cancelled");
}

TEST_F(Served, RequestsOutliveTheirClient) {
  server->setOverride("/held", {.delayMs = 2000});
  auto client = std::make_unique<HttpClient>();
  HttpRequestPtr req = client->getText(url("/held"));
  client->poll();
  // Destroying the client must complete the requests still in flight as cancelled, so that a
  // holder is not left waiting for a poll that cannot come.
  client.reset();
  EXPECT_TRUE(req->done());
  EXPECT_EQ(req->error(), "cancelled");
  // The request is released after its client, so its cleanup must not reach back into the
  // destroyed object.
  req.reset();
}

// ---- awaited by a task ----

eng::Task fetchText(HttpClient& http, std::string address, std::string* out, int* resumes) {
  // The pointer lives in the coroutine's frame and keeps the request alive while the task is
  // suspended; dropping it would cancel the transfer. The address is taken by value for the same
  // reason, while the client and both output pointers must outlive the task.
  auto req = http.getText(address);
  auto& done = co_await req;
  // Counts how often execution gets past the await, so the test can tell one resumption from none.
  ++*resumes;
  *out = done.ok() ? done.body() : "error: " + done.error();
}

TEST_F(Served, ATaskResumesWhenItsRequestCompletes) {
  std::string got;
  int resumes = 0;
  eng::Task task = fetchText(http, url("/hello.txt"), &got, &resumes);
  task.resume();  // runs to the co_await
  EXPECT_FALSE(task.done());
  EXPECT_EQ(resumes, 0);
  for (int frame = 0; frame < 10000 && !task.done(); ++frame) {
    http.poll();
    // Polling completes the request, but the loop has to continue the task itself, and only once
    // it reports that it can go on.
    if (task.resumable()) task.resume();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(task.done());
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(got, kHello);
}

// ---- the probe page of the real server folder ----

TEST(ProbePage, IsServedAndProbesOk) {
  devsrv::DevServer server(GAME_SERVER_DIR);
  ASSERT_TRUE(server.start()) << server.error();
  HttpClient http;
  // The same page is fetched both ways at once: the discarding request shows that its status is
  // enough to succeed, and the text request that the content is really HTML.
  HttpRequestPtr probe = http.getDiscard(server.url("/probe.html"));
  HttpRequestPtr page = http.getText(server.url("/probe.html"));
  ASSERT_TRUE(nettest::pollUntilDone(http, probe));
  ASSERT_TRUE(nettest::pollUntilDone(http, page));
  EXPECT_TRUE(probe->ok()) << probe->error();
  EXPECT_EQ(probe->status(), 200);
  EXPECT_TRUE(probe->body().empty());
  EXPECT_NE(page->body().find("<html"), std::string::npos);
}

// ---- HTTPS: certificates are verified ----

/// Makes a self-signed certificate for `altName` with the openssl tool; false when it is missing.
TEST(Https, VerifiesTheServerCertificate) {
  nettest::TempDir dir;
  // The served root is a subfolder, so the certificates and keys written beside it are not part of
  // what the server hands out.
  nettest::writeFile(dir / "root/hello.txt", kHello);
  // The openssl tool (in tools/deb-packages.txt) makes the test certificates.
  ASSERT_TRUE(nettest::makeCertificate(dir.path(), "ip", "IP:127.0.0.1") &&
              nettest::makeCertificate(dir.path(), "name", "DNS:other.invalid"));
  // Both servers are reached by the address 127.0.0.1. The first certificate names that address;
  // the second names a different host.
  devsrv::DevServer good(dir / "root", {(dir / "ip.pem").string(), (dir / "ip.key").string()});
  devsrv::DevServer wrongName(dir / "root", {(dir / "name.pem").string(), (dir / "name.key").string()});
  ASSERT_TRUE(good.start()) << good.error();
  ASSERT_TRUE(wrongName.start()) << wrongName.error();

  struct Case {
    const char* name;
    std::string bundle;
    devsrv::DevServer* server;
    const char* error;
  };
  // The third row trusts the very certificate the server presents, so its refusal can come only
  // from the host name. Without that row, a client that checked the issuer and skipped the name
  // would pass.
  const Case cases[] = {
      {"unknown issuer", "", &good, "certificate not trusted"},
      {"trusted through the bundle", (dir / "ip.pem").string(), &good, ""},
      {"trusted issuer, other host name", (dir / "name.pem").string(), &wrongName, "certificate not trusted"},
      {"missing bundle file", (dir / "none.pem").string(), &good, "secure connection failed"},
  };
  for (const Case& c : cases) {
    ClientSettings s;
    s.caBundlePath = c.bundle;
    // The settings go in at construction, so each case needs its own client.
    HttpClient http(s);
    HttpRequestPtr req = http.getText(c.server->url("/hello.txt"));
    ASSERT_TRUE(nettest::pollUntilDone(http, req)) << c.name;
    EXPECT_EQ(req->error(), c.error) << c.name << ": " << req->detail();
    if (!*c.error) {
      EXPECT_EQ(req->body(), kHello) << c.name;
    }
  }
}

// The bundle's bytes themselves (as Android reads them from the APK) check the server as the file does.
TEST(Https, TakesTheCertificatesFromMemory) {
  nettest::TempDir dir;
  nettest::writeFile(dir / "root/hello.txt", kHello);
  // Both certificates carry the same address, so a refusal of the second is about trust and not
  // about the name.
  ASSERT_TRUE(nettest::makeCertificate(dir.path(), "ip", "IP:127.0.0.1") &&
              nettest::makeCertificate(dir.path(), "other", "IP:127.0.0.1"));
  devsrv::DevServer server(dir / "root", {(dir / "ip.pem").string(), (dir / "ip.key").string()});
  ASSERT_TRUE(server.start()) << server.error();

  struct Case {
    const char* name;
    std::string bundle;
    std::string bundlePath;
    const char* error;
  };
  // The third row gives the wrong certificate as bytes and the right one as a file. If the file
  // were preferred the request would succeed, so the expected refusal proves which source wins.
  const Case cases[] = {
      {"the server's certificate", nettest::readFile(dir / "ip.pem"), "", ""},
      {"another certificate", nettest::readFile(dir / "other.pem"), "", "certificate not trusted"},
      {"the bytes win over the file", nettest::readFile(dir / "other.pem"), (dir / "ip.pem").string(),
       "certificate not trusted"},
      {"not PEM at all", "no certificates here", "", "secure connection failed"},
  };
  for (const Case& c : cases) {
    ClientSettings s;
    // This setting takes the PEM text itself, while the one after it takes a path.
    s.caBundle = c.bundle;
    s.caBundlePath = c.bundlePath;
    HttpClient http(s);
    HttpRequestPtr req = http.getText(server.url("/hello.txt"));
    ASSERT_TRUE(nettest::pollUntilDone(http, req)) << c.name;
    EXPECT_EQ(req->error(), c.error) << c.name << ": " << req->detail();
    if (!*c.error) {
      EXPECT_EQ(req->body(), kHello) << c.name;
    }
  }
}

}  // namespace
