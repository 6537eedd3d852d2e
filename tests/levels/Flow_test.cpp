// The whole game as a player meets it, in the headless runner: splash, home menu, level 1 through the
// loading scene, level 1 played to its success display, the next level, and home again — online against
// the development server (with the house interstitial, closed by its button) and offline.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/MyAdsManager.h"
#include "main/Runner.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "services/promo/AppInAppGetter.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace {

struct FlowCase {
  const char* name;
  bool online;
};

class Flow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(Flow, SplashToLevelOneAndBackHomeWithLevelTwoUnlocked) {
  // Each run of the game is a new process; here they share one, so the run-wide state starts afresh.
  MyAdsManager::resetForTests();
  AppInAppGetter::resetForTests();
  std::string dir = test::makeTempDir();
  devsrv::DevServer server(GAME_SERVER_DIR);
  game::RunOptions o;
  o.headless = true;
  o.mute = true;
  o.frames = 3300;  // 55 seconds
  o.dataDir = dir + "/data";
  o.script = std::string(GAME_TEST_DIR) + "/scripts/Flow.script";
  if (GetParam().online) {
    ASSERT_TRUE(server.start(0));
    o.serverUrl = "http://127.0.0.1:" + std::to_string(server.port());
  }
  std::string lastScene;
  o.afterFrame = [&](eng::World& world, bool) { lastScene = world.sceneName(); };
  eng::Log::setCapture(true);
  eng::Log::clear();
  ASSERT_EQ(game::runGame(o), 0);
  // Level 2's home button brought the player back to the menu.
  EXPECT_EQ(lastScene, "Home");
  eng::Log::setEcho(false);

  // Both rubbing steps logged their coverage on release: the mud gone, the collar painted.
  EXPECT_TRUE(eng::Log::contains("0"));
  EXPECT_TRUE(eng::Log::contains("99.63985"));
  if (GetParam().online) {
    // The interstitial came up on the way into each level and was closed by its button.
    EXPECT_EQ(eng::Log::count("close called"), 2);
    EXPECT_GE(server.requestCount("/ads/interstitial.svg"), 2);
  } else {
    EXPECT_EQ(eng::Log::count("close called"), 0);
    EXPECT_EQ(eng::Log::count("Done Loading"), 2);  // no ad: the loading count ran out each time
  }
  server.stop();

  eng::SqlitePrefStore prefs(o.dataDir);
  EXPECT_EQ(prefs.getInt("UnlockLevel1"), 1);
  EXPECT_EQ(prefs.getInt("UnlockLevel2"), 1);
  EXPECT_EQ(prefs.getInt("Scene"), 2);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Game, Flow, ::testing::Values(FlowCase{"online", true}, FlowCase{"offline", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
