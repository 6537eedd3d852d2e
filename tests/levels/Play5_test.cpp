// Level 5 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include "main/Script.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/sdl/PointerQueue.h"
#include "support/Harness.h"

namespace {

struct Play5 : ::testing::Test {
  test::Harness h;
  game::Script script;
  std::unique_ptr<game::ScriptPlayer> player;
  eng::sdl::PointerQueue queue;

  void SetUp() override {
    std::vector<std::string> errors;
    script = game::Script::load(std::string(GAME_TEST_DIR) + "/scripts/Play5.script", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    player = std::make_unique<game::ScriptPlayer>(script);
    h.load("Play5");
  }

  void frame() {
    player->beforeFrame(h.world, queue);
    queue.fill(h.world.input());
    h.step();
  }
  template <class F>
  bool playUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) frame();
    return done();
  }
  eng::Vec2 at(const std::string& path) {
    eng::Vec3 p = h.path(path)->worldPosition();
    return {p.x, p.y};
  }
  bool active(const std::string& path) {
    auto* o = h.path(path);
    return o && o->activeInScene();
  }
  /// The collider HelpAction3 follows with (the first of the scoop's two).
  bool scoopLive() { return h.path("Scoop")->get<eng::Collider2D>()->enabled(); }
  bool full(const std::string& kibble) { return h.path(kibble)->get<eng::SpriteRenderer>()->enabled(); }
  bool scoopHome() {
    auto p = h.path("Scoop")->worldPosition();
    return std::abs(p.x - 3.85f) < 1e-4f && std::abs(p.y + 0.35f) < 1e-4f;
  }
};

TEST_F(Play5, TheScriptPlaysFromTheFirstFrameToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "jingle_start");
  EXPECT_FALSE(scoopLive());
  EXPECT_TRUE(active("ScoopHint"));

  // The first press makes the scoop live; let go halfway, it goes home to wait.
  ASSERT_TRUE(playUntil([&] { return scoopLive(); }, 2)) << "the press did not make the scoop live";
  EXPECT_TRUE(active("Arrow1"));
  EXPECT_FALSE(active("ScoopHint"));
  ASSERT_TRUE(playUntil([&] { return !scoopLive(); }, 3));
  EXPECT_TRUE(scoopHome());
  EXPECT_TRUE(active("ScoopHint"));
  EXPECT_FALSE(active("Arrow1"));
  EXPECT_FALSE(full("Kibble1") || full("Kibble2"));

  ASSERT_TRUE(playUntil([&] { return full("Kibble1"); }, 4)) << "the left bowl was not filled";
  EXPECT_TRUE(scoopHome());
  EXPECT_EQ(h.path("Arrow1"), nullptr);
  ASSERT_TRUE(playUntil([&] { return full("Kibble2"); }, 4)) << "the right bowl was not filled";
  EXPECT_TRUE(scoopHome());
  EXPECT_FALSE(scoopLive());
  EXPECT_EQ(h.playsOn("BGScreen").back().rfind("praise", 0), 0u);
  EXPECT_NE(h.find("Fireworks"), nullptr);

  // The puppy eats (both full bowls go), then the success display comes.
  ASSERT_TRUE(playUntil([&] { return h.path("Kibble1") == nullptr && h.path("Kibble2") == nullptr; }, 4));
  EXPECT_FALSE(active("Success"));
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 2)) << "the success display never came";
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");

  h.run(0.6f);
  h.tap(at("Success/NextButton"));
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("UnlockLevel6"), 1);
}

TEST_F(Play5, OnceBothBowlsAreFullTheScoopCannotBeMadeLiveAgain) {
  for (const char* k : {"Kibble1", "Kibble2"}) {
    h.press({3.85f, -0.35f});
    h.step();
    eng::Vec3 bowl = h.path(k)->worldPosition();
    h.moveTo({bowl.x, bowl.y - 0.3f});
    h.step(3);
    h.release();
    h.step();
  }
  ASSERT_TRUE(full("Kibble1") && full("Kibble2"));
  h.press({3.85f, -0.35f});
  h.step(2);
  EXPECT_FALSE(scoopLive()) << "the firework holds back the press";
  EXPECT_TRUE(scoopHome());
}

TEST_F(Play5, TheHomeButtonIsThereFromTheFirstStage) {
  frame();
  h.tap({-4.45f, 2.45f});
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
