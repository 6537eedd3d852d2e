// The whole game as a first-time player meets it, in the headless runner with a fresh data folder: the
// splash, the home menu, the greeting and the start screen, every level from 0 to 8 played by its own
// steps (tests/scripts/Journey.script, made from the level scripts) and left through its next-level
// button, and home again. Online against the development server (with the house interstitial, closed
// by its button), and offline: a server that refuses, and no server at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "ads/MyAdsManager.h"
#include "main/Runner.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "services/promo/AppInAppGetter.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace {

enum class Net { Online, Refused, NoServer };

/// One stay in a scene, as the runner's frames saw it.
struct Visit {
  std::string scene;
  uint64_t firstFrame = 0;
  uint64_t frames = 0;
  bool success = false;  // a play scene showed its success display
};

struct JourneyRun {
  int status = -1;
  uint64_t frames = 0;
  double seconds = 0;  // wall clock, for the report
  std::vector<Visit> visits;
  /// After each level (at the first frame of the scene its button opened): the home menu's buttons that
  /// the preference store unlocks, by level number.
  std::map<int, std::set<int>> unlockedAfter;
  /// The home menu's buttons that are live (collider on, lock gone) in its first and its last visit.
  std::set<int> liveAtStart, liveAtEnd;
  int adsClosed = 0;
  int interstitialRequests = 0;
  int doneLoading = 0;
};

/// The home menu's level buttons (Levels/Level1 ..) and the level whose key unlocks each, as authored.
std::map<int, int> homeButtonKeys() {
  std::ifstream in(std::string(GAME_TEST_DIR) + "/../assets/scenes/Home.json");
  auto home = nlohmann::json::parse(in);
  std::map<int, int> keys;
  for (auto& root : home["objects"]) {
    if (root["name"] != "Levels") continue;
    for (auto& button : root["children"]) {
      std::string name = button["name"];
      for (auto& c : button["components"])
        if (c["type"] == "CheckActive") keys[std::stoi(name.substr(5))] = c["level"];
    }
  }
  return keys;
}

/// Buttons the menu shows open right now: its collider takes taps and no lock stands over it.
std::set<int> liveHomeButtons(eng::World& world) {
  std::set<int> live;
  for (int n = 1; n <= 7; ++n) {
    auto* button = world.findPath("Levels/Level" + std::to_string(n));
    auto* lock = world.findPath("Levels/Level" + std::to_string(n) + "/Lock");
    if (button && button->get<eng::Collider2D>()->enabled() && !(lock && lock->activeInScene())) live.insert(n);
  }
  return live;
}

const char* netName(Net net) {
  switch (net) {
    case Net::Online:
      return "online";
    case Net::Refused:
      return "refused";
    case Net::NoServer:
      return "noServer";
  }
  return "?";
}

JourneyRun playJourney(Net net) {
  // Each run of the game is a new process; here they share one, so the run-wide state starts afresh.
  MyAdsManager::resetForTests();
  AppInAppGetter::resetForTests();
  JourneyRun run;
  std::string dir = test::makeTempDir();
  devsrv::DevServer server(GAME_SERVER_DIR);
  game::RunOptions o;
  o.headless = true;
  o.mute = true;
  o.frames = 60 * 300;  // more than the journey takes; it ends itself on the home menu
  o.dataDir = dir + "/data";
  o.script = std::string(GAME_TEST_DIR) + "/scripts/Journey.script";
  if (net == Net::Online || net == Net::Refused) {
    EXPECT_TRUE(server.start(0));
    o.serverUrl = "http://127.0.0.1:" + std::to_string(server.port());
    if (net == Net::Refused) server.stop();  // nothing listens on the port any more
  } else {
    o.serverUrl = "";
  }
  const std::map<int, int> keys = homeButtonKeys();
  std::string next;  // the scene the next frame runs: a load takes effect at the end of a frame
  o.afterFrame = [&](eng::World& world, bool) {
    ++run.frames;
    const std::string scene = next.empty() ? world.sceneName() : next;  // this frame's
    next = world.sceneName();
    if (run.visits.empty() || run.visits.back().scene != scene) {
      if (!run.visits.empty() && run.visits.back().scene.rfind("Play", 0) == 0) {
        auto* prefs = world.service<eng::PrefStore>();
        std::set<int>& open = run.unlockedAfter[std::stoi(run.visits.back().scene.substr(4))];
        for (auto [button, level] : keys)
          if (level == 1 || prefs->getInt("UnlockLevel" + std::to_string(level)) == 1) open.insert(button);
      }
      run.visits.push_back({scene, run.frames});
    }
    Visit& v = run.visits.back();
    ++v.frames;
    if (next != scene) return;  // the world holds the next scene already
    if (scene.rfind("Play", 0) == 0) {
      auto* success = world.findPath("Success");
      v.success = v.success || (success && success->activeInScene());
    }
    if (scene == "Home") {
      bool last = run.visits.size() > 1 && run.visits[run.visits.size() - 2].scene == "Play8";
      (last ? run.liveAtEnd : run.liveAtStart) = liveHomeButtons(world);
      // A second on the menu at the end, then the player stops.
      if (last && v.frames == 60) world.service<eng::Device>()->quit();
    }
  };
  eng::Log::setCapture(true);
  eng::Log::clear();
  auto began = std::chrono::steady_clock::now();
  run.status = game::runGame(o);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  eng::Log::setEcho(false);
  run.adsClosed = eng::Log::count("close called");
  run.doneLoading = eng::Log::count("Done Loading");
  run.interstitialRequests = server.requestCount("/ads/interstitial.svg");
  server.stop();
  std::cout << "journey " << netName(net) << ": " << run.frames << " frames (" << run.frames / 60.0
            << " s of game time) in " << run.seconds << " s\n";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return run;
}

/// Each journey is played once per test program and shared by the tests that look at it.
const JourneyRun& journey(Net net) {
  static std::map<Net, JourneyRun> runs;
  auto it = runs.find(net);
  if (it == runs.end()) it = runs.emplace(net, playJourney(net)).first;
  return it->second;
}

std::vector<std::string> scenesOf(const JourneyRun& run) {
  std::vector<std::string> names;
  for (auto& v : run.visits) names.push_back(v.scene);
  return names;
}

class Journey : public ::testing::TestWithParam<Net> {};

TEST_P(Journey, AFirstTimePlayerPlaysEveryLevelFromTheSplashBackHome) {
  const JourneyRun& run = journey(GetParam());
  ASSERT_EQ(run.status, 0);
  // Level 0 from the start screen, levels 1 to 7 through the loading scene, level 8 from level 7.
  std::vector<std::string> expected = {"Splash", "Home", "Intro", "HomeLoading", "Play0"};
  for (int n = 1; n <= 7; ++n) expected.insert(expected.end(), {"Loading", "Play" + std::to_string(n)});
  expected.insert(expected.end(), {"Play8", "Home"});
  ASSERT_EQ(scenesOf(run), expected);
  for (auto& v : run.visits) {
    if (v.scene.rfind("Play", 0) == 0) {
      EXPECT_TRUE(v.success) << v.scene << " never showed its success display";
    }
  }
  // The splash's timer starts in its first frame and hands over 5 s later.
  EXPECT_EQ(run.visits.front().frames, 301u);

  // The menu as a first-time player finds it, and as it is after the journey.
  EXPECT_EQ(run.liveAtStart, (std::set<int>{1}));
  EXPECT_EQ(run.liveAtEnd, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  // After each level: its next-level button unlocked the next one; level 4's button opens with level 3.
  const std::map<int, std::set<int>> unlocked = {
      {0, {1}},          {1, {1, 2}},          {2, {1, 2, 3, 4}},          {3, {1, 2, 3, 4}},
      {4, {1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5, 6}}, {6, {1, 2, 3, 4, 5, 6, 7}}, {7, {1, 2, 3, 4, 5, 6, 7}},
      {8, {1, 2, 3, 4, 5, 6, 7}}};
  EXPECT_EQ(run.unlockedAfter, unlocked);
  EXPECT_EQ(run.unlockedAfter.at(8), run.liveAtEnd) << "the store and the menu disagree";

  if (GetParam() == Net::Online) {
    // The interstitial came up over the first four levels the loading scene opened (the cap), and
    // its close button put each away; the later loadings ran their count out.
    EXPECT_EQ(run.adsClosed, 4);
    EXPECT_GE(run.interstitialRequests, 4);
    EXPECT_EQ(run.doneLoading, 3);
  } else {
    EXPECT_EQ(run.adsClosed, 0);
    EXPECT_EQ(run.doneLoading, 7) << "no ad: every loading ran its count out";
  }
}

INSTANTIATE_TEST_SUITE_P(Game, Journey, ::testing::Values(Net::Online, Net::Refused, Net::NoServer),
                         [](const auto& info) { return std::string(netName(info.param)); });

// Offline nothing waits on the network: every scene takes the frames it takes online, but the loading
// scene, which without an ad runs its count of 5 s out (online an ad cuts it short for four levels).
TEST(JourneyOffline, EverySceneTakesItsOnlineFramesAndEachLoadingItsFiveSeconds) {
  const JourneyRun& online = journey(Net::Online);
  for (Net net : {Net::Refused, Net::NoServer}) {
    const JourneyRun& offline = journey(net);
    ASSERT_EQ(scenesOf(offline), scenesOf(online)) << netName(net);
    for (size_t i = 0; i < offline.visits.size(); ++i) {
      const Visit &off = offline.visits[i], &on = online.visits[i];
      if (off.scene == "Loading") {
        // The count starts in the scene's first frame: five seconds after it, the level opens.
        EXPECT_EQ(off.frames, 301u) << netName(net) << ": loading before " << offline.visits[i + 1].scene;
        EXPECT_LE(on.frames, off.frames);
      } else if (i + 1 < offline.visits.size()) {
        EXPECT_EQ(off.frames, on.frames) << netName(net) << ": " << off.scene;
      }
    }
  }
}

}  // namespace
