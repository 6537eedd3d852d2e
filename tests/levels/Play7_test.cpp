// Level 7 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "play/guided/ItemManager.h"
#include "support/LevelPlay.h"

namespace {

struct Play7 : test::LevelPlay {
  Play7() : LevelPlay("Play7") {}
  int index(const std::string& path) { return h.path(path)->get<ItemManager>()->index; }
};

TEST_F(Play7, TheScriptDressesThePuppyStepByStepToTheSuccessDisplay) {
  frame();
  EXPECT_FALSE(active("PuppyWrap/Puppy/Hat"));
  EXPECT_TRUE(live("Buttons/HatButtonWrap/HatButton"));
  EXPECT_FALSE(live("Buttons/CollarButtonWrap/CollarButton"));
  EXPECT_FALSE(live("Buttons/BallButtonWrap/BallButton"));

  ASSERT_TRUE(playUntil([&] { return active("PuppyWrap/Puppy/Hat"); }, 3)) << "the hat button did not dress the puppy";
  EXPECT_EQ(index("PuppyWrap/Puppy/Hat"), 1);
  int praises = 0;
  for (auto& c : h.playsOn("BGScreen")) praises += c.rfind("praise", 0) == 0;
  EXPECT_GE(praises, 1) << "no praise for the hat";
  ASSERT_TRUE(playUntil([&] { return live("Buttons/CollarButtonWrap/CollarButton"); }, 2)) << "the collar button never lit";

  ASSERT_TRUE(playUntil([&] { return index("PuppyWrap/Puppy/Hat") == 2; }, 3)) << "the second tap did not change the hat";
  ASSERT_TRUE(playUntil([&] { return active("PuppyWrap/Puppy/Collar"); }, 3));
  // The tag hangs from the collar and changes with it.
  EXPECT_TRUE(active("PuppyWrap/Puppy/Tag"));
  EXPECT_EQ(index("PuppyWrap/Puppy/Tag"), 1);
  ASSERT_TRUE(playUntil([&] { return live("Buttons/BallButtonWrap/BallButton"); }, 2)) << "the ball button never lit";

  ASSERT_TRUE(playUntil([&] { return active("PuppyWrap/Puppy/Ball"); }, 3));
  EXPECT_TRUE(h.logged("aaa"));
  // Offline (no services object): the end menus stay away, the success display still comes.
  EXPECT_FALSE(active("EndMenus/PromoACEnd"));
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 5)) << "the last choice never ended the level";
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");
  praises = 0;
  for (auto& c : h.playsOn("BGScreen")) praises += c.rfind("praise", 0) == 0;
  EXPECT_GE(praises, 4);
  // Every choice is stored under its piece's name.
  EXPECT_EQ(h.prefs.getInt("Hat"), 2);
  EXPECT_EQ(h.prefs.getInt("Collar"), 1);
  EXPECT_EQ(h.prefs.getInt("Tag"), 1);
  EXPECT_EQ(h.prefs.getInt("Ball"), 1);

  // Nothing else reaches the finale: the next-level button opens level 8.
  h.run(0.6f);
  eng::Vec3 next = h.path("Success/NextButton")->worldPosition();
  h.tap({next.x, next.y});
  h.run(0.3f);
  EXPECT_EQ(h.world.sceneName(), "Play8");
}

}  // namespace
