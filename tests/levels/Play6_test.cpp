// Level 6, the bedtime story, played end to end with the scripted input of a child.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/Script.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/sdl/PointerQueue.h"
#include "support/Harness.h"

namespace {

struct Play6 : ::testing::Test {
  test::Harness h;
  game::Script script;
  std::unique_ptr<game::ScriptPlayer> player;
  eng::sdl::PointerQueue queue;

  void SetUp() override {
    std::vector<std::string> errors;
    script = game::Script::load(std::string(GAME_TEST_DIR) + "/scripts/Play6.script", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    player = std::make_unique<game::ScriptPlayer>(script);
    h.load("Play6");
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
  bool active(const std::string& path) {
    auto* o = h.path(path);
    return o && o->activeInScene();
  }
  int mouth() { return h.path("Moon/Mouth")->get<eng::Animator>()->getInteger("state"); }
};

TEST_F(Play6, TheStoryIsReadAndTheLightGoesOutToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "jingle_start");
  // The card narrates twice and hands over to the book.
  ASSERT_TRUE(playUntil([&] { return h.path("Popup") == nullptr; }, 6)) << "the card never closed";
  EXPECT_EQ(h.playsOn("Popup"), (std::vector<std::string>{"splash_intro", "sparkle"}));
  ASSERT_TRUE(active("Book"));

  ASSERT_TRUE(playUntil([&] { return active("Book/PicStar"); }, 2));
  EXPECT_FALSE(active("Book/PicSheep"));
  ASSERT_TRUE(playUntil([&] { return active("Book/PicSheep"); }, 2));
  ASSERT_TRUE(playUntil([&] { return mouth() == 1; }, 2)) << "the moon never read";
  EXPECT_EQ(h.playsOn("Moon"), std::vector<std::string>{"splash_intro"});
  EXPECT_FALSE(active("Lamp/Switch"));
  ASSERT_TRUE(playUntil([&] { return mouth() == 0; }, 3));
  EXPECT_TRUE(active("Book/TheEnd"));
  ASSERT_TRUE(playUntil([&] { return active("Lamp/Switch"); }, 2)) << "the switch never showed";

  ASSERT_TRUE(playUntil([&] { return active("Night"); }, 3)) << "the switch was not tapped";
  EXPECT_FALSE(active("Lamp/Switch"));
  EXPECT_EQ(h.path("Lamp/Switch/Hand"), nullptr);
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 4)) << "night did not end in the success display";
  EXPECT_FALSE(active("Book"));
  EXPECT_TRUE(active("ClosedBook"));
  EXPECT_FALSE(active("LampGlow"));  // the light went out
  EXPECT_EQ(h.path("Puppy")->get<eng::SpriteRenderer>()->sprite->name, "art/puppy_happy.svg");
  std::vector<std::string> plays = h.playsOn("BGScreen");
  EXPECT_NE(std::find(plays.begin(), plays.end(), "success"), plays.end());

  h.run(0.6f);
  h.tap(h.path("Success/NextButton")->worldPosition().xy());
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("UnlockLevel7"), 1);
}

TEST_F(Play6, TheCornerButtonGoesHomeDuringTheStory) {
  h.run(1);
  h.tap({4.45f, 2.45f});
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
