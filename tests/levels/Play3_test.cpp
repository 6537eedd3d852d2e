// Level 3 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play3 : test::LevelPlay {
  Play3() : LevelPlay("Play3") {}
  int praises() {
    int n = 0;
    for (auto& clip : h.playsOn("BGScreen")) n += clip.rfind("praise", 0) == 0;
    return n;
  }
};

TEST_F(Play3, TheScriptPlaysFromTheFirstFrameToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play3");
  EXPECT_TRUE(live("Cotton"));
  EXPECT_FALSE(live("Plaster"));
  EXPECT_FALSE(live("Jar"));

  // The cotton cleans the four scrapes; the boo-boos under them stay.
  ASSERT_TRUE(playUntil([&] { return !h.world.findWithTag("helpObj"); }, 8)) << "the scrapes were not cleaned";
  ASSERT_TRUE(playUntil([&] { return praises() == 1; }, 1)) << "no praise for the cleaning";
  EXPECT_EQ(h.world.findAllWithTag("obj").size(), 4u);
  ASSERT_TRUE(playUntil([&] { return h.path("Cotton") == nullptr; }, 2)) << "the cotton's task did not end";
  EXPECT_TRUE(live("Plaster"));
  EXPECT_TRUE(active("Stage2Hints/PlasterHint"));
  EXPECT_TRUE(active("Stage2Hints/Rings2/Ring1"));

  // A plaster on each boo-boo: each takes the plaster picture and its ring goes.
  ASSERT_TRUE(playUntil([&] { return !h.world.findWithTag("obj"); }, 8)) << "the plasters were not put on";
  for (int k = 1; k <= 4; ++k) {
    auto* spot = h.path("Puppy/objHelp" + std::to_string(k));
    ASSERT_NE(spot, nullptr) << k;
    EXPECT_EQ(spot->get<eng::SpriteRenderer>()->sprite->name, "art/play3_plaster_on.svg");
  }
  EXPECT_EQ(praises(), 2);
  ASSERT_TRUE(playUntil([&] { return live("Jar"); }, 2)) << "the jar never became live";
  EXPECT_TRUE(active("JarHint"));

  // The tap gives the puppy its bone: the sad face goes, the bone reaches the puppy's mouth and is set
  // down beside it, and the puppy smiles.
  ASSERT_TRUE(playUntil([&] { return active("Bone"); }, 3)) << "the jar was not tapped";
  ASSERT_TRUE(playUntil([&] {
    eng::Vec3 b = h.path("Bone")->worldPosition();
    return std::abs(b.x + 0.35f) < 1e-3f && std::abs(b.y + 0.79f) < 1e-3f;
  }, 4)) << "the bone never reached the puppy's mouth";
  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 6)) << "the success display never came";
  EXPECT_EQ(h.path("Puppy/Sad"), nullptr);
  EXPECT_EQ(h.path("JarHint"), nullptr);
  EXPECT_EQ(praises(), 3);
  EXPECT_EQ(h.playsOn("BGScreen").back(), "success");
  h.run(0.7f);
  eng::Vec3 bone = h.path("Bone")->worldPosition();
  EXPECT_NEAR(bone.x, -1.8f, 1e-3);
  EXPECT_NEAR(bone.y, -2.15f, 1e-3);
  EXPECT_EQ(h.path("Puppy")->get<eng::SpriteRenderer>()->sprite->name, "art/puppy_happy.svg");
  // The scene ran without an authoring error line.
  for (auto& line : h.log()) EXPECT_EQ(line.find("cannot finish"), std::string::npos) << line;

  // The next-level button launches level 4 through the loading scene.
  h.run(0.6f);
  h.tap(at("Success/NextButton"));
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("Scene"), 4);
}

TEST_F(Play3, TheSuccessDisplayOffersHomeAndAReplay) {
  h.path("Control")->sendMessage("SuccessScreen");
  h.step(40);
  h.tap(at("Success/ReplayButton"));
  h.step();
  EXPECT_EQ(h.world.sceneName(), "Play3");
  EXPECT_TRUE(h.path("Cotton") && live("Cotton")) << "the level starts again";
  EXPECT_FALSE(active("Success"));

  h.path("Control")->sendMessage("SuccessScreen");
  h.step(40);
  h.tap(at("Success/HomeButton"));
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play3, TheHomeButtonIsThereFromTheFirstStage) {
  frame();
  h.tap({-4.45f, 2.45f});
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play3, LaterToolsWaitForTheirStep) {
  frame();
  // Dragging the plaster before its step does nothing: it stays home and marks no boo-boo.
  h.press({3.7f, -1.2f});
  h.step();
  for (int i = 0; i < 20; ++i) {
    h.moveTo({3.7f - 0.2f * i, -1.2f + 0.1f * i});
    h.step();
  }
  h.release();
  h.step();
  EXPECT_NEAR(h.path("Plaster")->worldPosition().x, 3.7f, 1e-4);
  EXPECT_EQ(h.world.findAllWithTag("obj").size(), 4u);
  h.tap({-3.85f, -0.85f});
  EXPECT_FALSE(active("Bone")) << "the jar is not live yet";
}

}  // namespace
