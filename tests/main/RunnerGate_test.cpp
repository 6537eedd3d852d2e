// The grown-up gate in the runner: a link asked for in a frame waits for a sum to be answered after
// that frame; meanwhile the world stands still, the sound holds, web requests go on, and every
// pointer event and back key belongs to the gate. Headless runs with scripts, as a player's taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "main/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Task.h"
#include "platform/device/Device.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/sdl/GrownUpGate.h"
#include "platform/sdl/MixerAudio.h"
#include "support/GateScript.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace fs = std::filesystem;

/// Asks for `link` when pressed (optionally pausing the game first, as the quit dialog does), logs the
/// pointer and back key it sees, and fetches `requestUrl` at start with a total time-out.
class GateProbe : public eng::Component {
 public:
  std::string link;
  bool pauseOnPress = false;
  std::string requestUrl;
  int timeoutMs = 0;

  void onStart() override {
    if (!requestUrl.empty()) startTask(fetch());
  }
  void onPointerDown() override {
    eng::Log::line("GateProbe: down");
    if (pauseOnPress) {
      world().setTimeScale(0);
      world().setAudioPaused(true);
    }
    world().service<eng::Device>()->openLink(link);
  }
  void onPointerUp() override { eng::Log::line("GateProbe: up"); }
  void onUpdate() override {
    if (world().input().back) eng::Log::line("GateProbe: back");
  }

 private:
  eng::Task fetch() {
    eng::net::RequestOptions o;
    o.totalTimeout = std::chrono::milliseconds(timeoutMs);
    auto req = world().service<eng::net::HttpClient>()->getText(requestUrl, o);
    auto& done = co_await req;
    eng::Log::line(std::string("GateProbe: request ") + (done.ok() ? "ok" : "failed: " + done.error()) + " at frame " +
                   std::to_string(world().frameCount()));
  }
};

ENG_COMPONENT(GateProbe) {
  b.field("link", &GateProbe::link);
  b.field("pauseOnPress", &GateProbe::pauseOnPress);
  b.field("requestUrl", &GateProbe::requestUrl);
  b.field("timeoutMs", &GateProbe::timeoutMs);
}

namespace {

using eng::sdl::GrownUpGate;

const std::string kLink = "market://details?id=com.example.gate";
constexpr int64_t kStart = 1'800'000'000'000;  // the test's real clock, in ms

using test::tapKey;
using test::typeAnswer;

/// The first sum a gate seeded like the run's asks.
int firstAnswer(uint32_t seed = 11) { return test::gateAnswers(seed, 1)[0]; }

class RunnerGate : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::makeTempDir();
    fs::create_directories(dir + "/scenes");
    eng::Log::setEcho(false);
    eng::Log::setCapture(true);
    eng::Log::clear();
  }
  void TearDown() override {
    eng::Log::setEcho(false);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  /// A scene whose whole view is the probe's collider, so any event that reached the scene would show.
  void scene(const std::string& probeSettings = "") {
    std::ofstream(dir + "/scenes/Gate.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 3, "aspect": 1.6666667}]},
      {"name": "Probe", "components": [{"type": "BoxCollider2D", "size": [10, 6]},
        {"type": "GateProbe", "link": ")" + kLink + "\"" +
                                                    probeSettings + R"(}]}]})";
  }
  game::RunOptions options(int frames, const std::string& script, std::optional<bool> gateOn = true) {
    std::ofstream(dir + "/run.script") << script;
    game::RunOptions o;
    o.headless = true;
    o.mute = true;
    o.scene = "Gate";
    o.frames = frames;
    o.dataDir = dir + "/data";
    o.assetRoots = {dir};
    o.script = dir + "/run.script";
    o.grownUpGate = gateOn;
    o.seed = 11;
    return o;
  }
  size_t logIndex(const std::string& line) {
    const auto& lines = eng::Log::lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return i;
    return lines.size();
  }
  std::string dir;
};

// The tap that opens the gate: press on the probe in frame 2 (it asks for the link), release in 3.
const std::string kOpeningTap = "frame 2 press 0 0\nframe 3 release\n";

TEST_F(RunnerGate, TheRightAnswerOpensTheLinkAfterTheFrameThatAskedForIt) {
  scene();
  int a = firstAnswer();
  std::vector<bool> shown;
  auto o = options(20, kOpeningTap + typeAnswer(5, a));
  o.afterFrame = [&](eng::World&, bool gate) { shown.push_back(gate); };
  ASSERT_EQ(game::runGame(o), 0);

  // Recorded at the call, shown after the frame, opened at the release of OK (frame 15).
  EXPECT_TRUE(eng::Log::contains("Open link: " + kLink));
  EXPECT_LT(logIndex("Open link: " + kLink), logIndex("Grown-up gate: asks before opening " + kLink));
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: right answer, opening " + kLink));
  EXPECT_EQ(eng::Log::count("Link opened: " + kLink), 1);
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_FALSE(shown[0]);
  for (int f = 2; f <= 14; ++f) EXPECT_TRUE(shown[f - 1]) << "frame " << f;
  EXPECT_FALSE(shown[14]);
  // The release of the opening press and the key taps were the gate's.
  EXPECT_EQ(eng::Log::count("GateProbe: down"), 1);
  EXPECT_EQ(eng::Log::count("GateProbe: up"), 0);
}

struct Refusal {
  const char* name;
  std::string keys;  // script lines after the opening tap
};

class RunnerGateRefusal : public RunnerGate, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RunnerGateRefusal, NothingLeavesTheGame) {
  scene();
  auto o = options(20, kOpeningTap + GetParam().keys);
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_TRUE(eng::Log::contains("Open link: " + kLink));
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: closed without opening " + kLink));
  EXPECT_FALSE(eng::Log::contains("Link opened: " + kLink));
  // The back key was the gate's too.
  EXPECT_FALSE(eng::Log::contains("GateProbe: back"));
  EXPECT_EQ(eng::Log::count("GateProbe: up"), 0);
}

int wrongAnswer() { return test::wrongAnswer(firstAnswer()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerGateRefusal,
    // A wrong answer makes the gate rest; closing it then opens nothing either.
    ::testing::Values(Refusal{"WrongAnswer", typeAnswer(5, wrongAnswer()) + tapKey(17, GrownUpGate::kClose)},
                      Refusal{"CloseButton", tapKey(5, GrownUpGate::kClose)}, Refusal{"BackKey", "frame 6 back\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rest after a wrong answer goes by the real clock (here the test's, a quarter second a frame),
// whether the gate holds the world or not, and closing and reopening the gate does not end it.
TEST_F(RunnerGate, AWrongAnswersRestLastsAcrossClosingAndReopening) {
  scene();
  auto sums = test::gateAnswers(11, 2);
  std::string script = kOpeningTap + typeAnswer(5, test::wrongAnswer(sums[0])) +  // wrong at frame 15
                       tapKey(17, GrownUpGate::kClose) + "frame 21 press 0 0\nframe 22 release\n" +
                       typeAnswer(24, sums[1]) +  // still resting: the pad takes nothing
                       typeAnswer(58, sums[1]);   // the rest ended at frame 55: a new sum
  int64_t clock = kStart;
  auto o = options(75, script);
  o.clock = [&] { return clock; };
  std::vector<bool> shown;
  o.afterFrame = [&](eng::World&, bool gate) {
    shown.push_back(gate);
    clock += 250;
  };
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_EQ(eng::Log::count("Grown-up gate: wrong answer, resting 10 s"), 1);
  EXPECT_EQ(eng::Log::count("Grown-up gate: closed without opening " + kLink), 1);
  // Reopened by the press of frame 21, 1.5 s into the rest.
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before opening " + kLink + ", resting 9 s"));
  EXPECT_EQ(eng::Log::count("Grown-up gate: right answer, opening " + kLink), 1);
  EXPECT_EQ(eng::Log::count("Link opened: " + kLink), 1);
  ASSERT_EQ(shown.size(), 75u);
  EXPECT_TRUE(shown[66]);   // OK pressed in frame 67...
  EXPECT_FALSE(shown[67]);  // ...and released in 68
}

TEST_F(RunnerGate, AWrongAnswersRestLastsAcrossARestartAndARightAnswerEndsTheRun) {
  scene();
  int first = firstAnswer();
  struct Run {
    int64_t at;  // the clock, from kStart, all through the run
    std::string keys;
    std::string asked;
    int wrongAfter;  // GateWrongAnswers in the store after the run
  };
  const Run runs[] = {
      {0, typeAnswer(5, test::wrongAnswer(first)), "", 1},
      {4000, "", ", resting 6 s", 1},
      // Over: a new game draws its first sum again, and answering it clears the store's count.
      {11000, typeAnswer(5, first), "", 0},
  };
  for (const Run& r : runs) {
    eng::Log::clear();
    auto o = options(20, kOpeningTap + r.keys);
    o.clock = [&] { return kStart + r.at; };
    ASSERT_EQ(game::runGame(o), 0);
    EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before opening " + kLink + r.asked)) << r.at;
    eng::SqlitePrefStore store(dir + "/data");
    EXPECT_EQ(store.getInt("GateWrongAnswers"), r.wrongAfter) << r.at;
  }
  EXPECT_EQ(eng::Log::count("Link opened: " + kLink), 1);
}

TEST_F(RunnerGate, TurnedOffTheLinkOpensAtTheCall) {
  scene();
  for (std::optional<bool> setting : {std::optional<bool>(false), std::optional<bool>()}) {
    eng::Log::clear();
    auto o = options(6, kOpeningTap, setting);
    uint64_t worldFrames = 0;
    o.afterFrame = [&](eng::World& w, bool gate) {
      EXPECT_FALSE(gate);
      worldFrames = w.frameCount();
    };
    ASSERT_EQ(game::runGame(o), 0);
    EXPECT_EQ(logIndex("Open link: " + kLink) + 1, logIndex("Link opened: " + kLink));
    EXPECT_FALSE(eng::Log::contains("Grown-up gate: asks before opening " + kLink));
    EXPECT_EQ(eng::Log::count("GateProbe: up"), 1);  // the scene has its release
    EXPECT_EQ(worldFrames, 6u);
  }
}

// While the gate is up the world takes no step, no event reaches the scene, the sound is held, and
// the game's own pause (here set by the probe, as the quit dialog would) is left exactly as it was.
TEST_F(RunnerGate, TheWorldStandsStillAndTheSceneHearsNothingWhileTheGateIsUp) {
  scene(R"(, "pauseOnPress": true)");
  std::string script = kOpeningTap +
                       // taps and drags on the probe's collider, beside the keys, and the back key...
                       "frame 5 press-screen 20 580\nframe 6 move-screen 200 500\nframe 7 release-screen 40 40\n"
                       "frame 8 back\n"
                       // ...the back key closed it; the next tap is the scene's again (and asks again).
                       "frame 12 press 0 0\nframe 13 release\n";
  auto o = options(16, script);
  o.mute = false;
  struct Seen {
    bool gate;
    uint64_t worldFrame;
    bool soundHeld;
    float timeScale;
    bool audioPaused;
  };
  std::vector<Seen> seen;
  o.afterFrame = [&](eng::World& w, bool gate) {
    auto* mixer = dynamic_cast<eng::sdl::MixerAudio*>(&w.audio());
    ASSERT_NE(mixer, nullptr);
    seen.push_back({gate, w.frameCount(), mixer->held(), w.timeScale(), w.audioPaused()});
  };
  ASSERT_EQ(game::runGame(o), 0);
  ASSERT_EQ(seen.size(), 16u);
  // Frames 3 to 8 are the gate's: the world stays at its frame 2.
  for (int f = 3; f <= 8; ++f) {
    const Seen& s = seen[f - 1];
    EXPECT_TRUE(s.gate || f == 8) << f;
    EXPECT_EQ(s.worldFrame, 2u) << f;
    EXPECT_TRUE(s.soundHeld) << f;
  }
  EXPECT_FALSE(seen[7].gate);  // the back key of frame 8 closed it
  EXPECT_EQ(seen[8].worldFrame, 3u);
  for (const Seen& s : seen) {
    if (s.worldFrame < 2) continue;
    EXPECT_EQ(s.timeScale, 0.0f);
    EXPECT_TRUE(s.audioPaused);
    EXPECT_TRUE(s.soundHeld);  // by the game's own pause once the gate is gone
  }
  EXPECT_EQ(eng::Log::count("GateProbe: down"), 2);
  EXPECT_EQ(eng::Log::count("GateProbe: up"), 0);
  EXPECT_FALSE(eng::Log::contains("GateProbe: back"));
  EXPECT_EQ(eng::Log::count("Grown-up gate: asks before opening " + kLink), 2);
  EXPECT_TRUE(seen[12].gate);
}

TEST_F(RunnerGate, TheSoundComesBackWhenTheGateCloses) {
  scene();
  auto o = options(8, kOpeningTap + tapKey(5, GrownUpGate::kClose));
  o.mute = false;
  std::vector<bool> held;
  o.afterFrame = [&](eng::World& w, bool) { held.push_back(dynamic_cast<eng::sdl::MixerAudio&>(w.audio()).held()); };
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, true, false, false, false}));
}

// A request on the wire when the gate opens completes while a parent works the sum: it would time
// out if the web client stood still with the world. Its task resumes once the world steps again.
TEST_F(RunnerGate, WebRequestsCompleteWhileTheGateIsUp) {
  std::ofstream(dir + "/slow.txt") << "slow";
  devsrv::DevServer server(dir);
  ASSERT_TRUE(server.start()) << server.error();
  devsrv::Override slow;
  slow.delayMs = 300;
  server.setOverride("/slow.txt", slow);
  scene(R"(, "requestUrl": ")" + server.url("/slow.txt") + R"(", "timeoutMs": 1500)");
  // Frames keep real time while a request is on the wire: the gate stays up well past the time-out.
  auto o = options(160, "frame 1 press 0 0\nframe 2 release\n" + tapKey(150, GrownUpGate::kClose));
  uint64_t gateFrameOfWorld = 0;
  size_t runningAtClose = 99;
  o.afterFrame = [&](eng::World& w, bool gate) {
    if (gate) {
      gateFrameOfWorld = w.frameCount();
      runningAtClose = w.service<eng::net::HttpClient>()->running();
    }
  };
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_EQ(runningAtClose, 0u);  // done before the gate closed
  EXPECT_EQ(gateFrameOfWorld, 1u);
  EXPECT_TRUE(eng::Log::contains("GateProbe: request ok at frame 2")) << [] {
    std::string all;
    for (auto& l : eng::Log::lines()) all += l + "\n";
    return all;
  }();
  EXPECT_LT(logIndex("Grown-up gate: closed without opening " + kLink), logIndex("GateProbe: request ok at frame 2"));
}

// Only the default is tried in a window: with the gate off the link would really go to the desktop.
TEST_F(RunnerGate, AWindowAsksAGrownUpByDefault) {
  scene();
  auto o = options(5, kOpeningTap, std::nullopt);
  o.headless = false;  // a window on the offscreen driver
  o.seed = -1;
  ASSERT_EQ(game::runGame(o), 0);
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before opening " + kLink));
  EXPECT_FALSE(eng::Log::contains("Link opened: " + kLink));
}

TEST_F(RunnerGate, TheCommandLineTurnsTheGateOnHeadless) {
  // The command line has no asset folder option: Home's store button asks for the maker's page.
  std::vector<std::string> args = {"game",
                                   "--headless",
                                   "--scene",
                                   "Home",
                                   "--frames",
                                   "40",
                                   "--mute",
                                   "--data-dir",
                                   dir + "/data",
                                   "--script",
                                   dir + "/store.script",
                                   "--grown-up-gate"};
  std::ofstream(dir + "/store.script") << "at 0.3 press -4.2 2.3\nat 0.4 release\n";
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ASSERT_EQ(game::runMain(static_cast<int>(argv.size()), argv.data()), 0);
  EXPECT_TRUE(eng::Log::contains("Grown-up gate: asks before opening market://search?q=pub:Tobbelwick"));
  EXPECT_FALSE(eng::Log::contains("Link opened: market://search?q=pub:Tobbelwick"));
}

}  // namespace
