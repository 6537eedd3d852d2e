// Level 2 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play2 : test::LevelPlay {
  Play2() : LevelPlay("Play2") {}
  int praises() {
    int n = 0;
    for (auto& clip : h.playsOn("BGScreen")) n += clip.rfind("praise", 0) == 0;
    return n;
  }
};

TEST_F(Play2, TheScriptPlaysFromTheFirstFrameToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play2");
  EXPECT_TRUE(live("Group1/Sponge"));
  EXPECT_FALSE(live("Group2/Toothbrush"));

  // 1. The chocolate fades under the sponge and goes; the sponge goes home and its group slides away.
  ASSERT_TRUE(playUntil([&] { return h.path("Group1/Choco") == nullptr; }, 10)) << "the chocolate was not rubbed off";
  EXPECT_EQ(praises(), 1);
  ASSERT_TRUE(playUntil([&] { return active("Group2"); }, 2)) << "the foam group did not come";
  EXPECT_TRUE(live("Group2/Cup"));
  ASSERT_TRUE(playUntil([&] { return h.path("Group1") == nullptr; }, 2)) << "the face group did not leave";

  // 2. Every soap bubble is popped with the cup; that makes the toothbrush live.
  ASSERT_TRUE(playUntil([&] { return h.world.findWithTag("Soap") == nullptr; }, 20)) << "bubbles were left";
  ASSERT_TRUE(playUntil([&] { return live("Group2/Toothbrush"); }, 1)) << "the toothbrush never became live";
  EXPECT_EQ(praises(), 2);
  EXPECT_EQ(h.path("Group2/CupHint"), nullptr);

  // 3. The bits of food are brushed off; the toothbrush goes home and the puppy shows its smile.
  ASSERT_TRUE(playUntil([&] { return h.world.find("objectToIse") == nullptr; }, 15)) << "food was left on the teeth";
  ASSERT_TRUE(playUntil([&] { return h.path("Group2/Toothbrush/Bristles") == nullptr; }, 1));
  EXPECT_EQ(praises(), 3);
  EXPECT_TRUE(active("Shine"));
  EXPECT_EQ(h.path("Puppy")->get<eng::SpriteRenderer>()->sprite->name, "art/play2_puppy_shine.svg");

  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 5)) << "the success display never came";
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");
  EXPECT_FALSE(h.path("Group2/Toothbrush")->get<eng::Collider2D>()->enabled());
  h.run(1);
  EXPECT_NEAR(h.path("Group2/Toothbrush")->worldPosition().x, 3.2f, 1e-4);
  // The display says its line once the success sound is over.
  h.run(1.5f);
  EXPECT_EQ(h.playsOn("Success"), std::vector<std::string>{"success.play2"});

  // The next-level button launches level 3 through the loading scene.
  h.tap(at("Success/NextButton"));
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("UnlockLevel3"), 1);
  EXPECT_EQ(h.prefs.getInt("Scene"), 3);
}

TEST_F(Play2, TheHomeButtonsGoHomeFromTheSuccessDisplayAndFromPlay) {
  h.path("Control")->sendMessage("SuccessScreen");
  h.step(40);
  h.tap(at("Success/HomeButton"));
  EXPECT_EQ(h.world.sceneName(), "Home");

  h.load("Play2");
  h.step();
  h.tap(at("HomeButton"));
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play2, TheToothbrushWaitsForItsStepAndTheBubblesForTheFace) {
  frame();
  // The bubbles' tool is not there yet, and the toothbrush cannot be picked up before its step.
  EXPECT_FALSE(active("Group2/Cup"));
  h.press({3.2f, -1.85f});
  h.step();
  h.moveTo({-0.8f, -1.3f});
  h.step(20);
  EXPECT_NEAR(h.path("Group2/Toothbrush")->worldPosition().x, 3.2f, 1e-4);
  h.release();
  h.step();
  EXPECT_EQ(h.world.findAllWithTag("Soap").size(), 0u);  // inside the inactive group
  EXPECT_EQ(h.world.findAllWithTag("longmay").size(), 1u);
  int crumbs = 0;
  h.world.forEachObject([&](eng::GameObject& o) { crumbs += o.name() == "objectToIse"; });
  EXPECT_EQ(crumbs, 4);
}

}  // namespace
