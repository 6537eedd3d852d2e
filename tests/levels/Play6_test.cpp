// Level 6, the bedtime story, played end to end with the scripted input of a child.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

struct Play6 : test::LevelPlay {
  Play6() : LevelPlay("Play6") {}
  int mouth() { return h.path("Moon/Mouth")->get<eng::Animator>()->getInteger("state"); }
  int puppyState() { return h.path("Puppy")->get<eng::Animator>()->getInteger("state"); }
  bool puppyAt(eng::Vec2 p) {
    eng::Vec3 q = h.path("Puppy")->worldPosition();
    return std::abs(q.x - p.x) < 1e-3f && std::abs(q.y - p.y) < 1e-3f;
  }
  float dustAlpha() { return h.path("DustyBook")->get<eng::SpriteRenderer>()->color.a; }
  static constexpr eng::Vec2 kInBed{0, -0.4f};
  static constexpr eng::Vec2 kBesideBook{-1.8f, -0.4f};
};

TEST_F(Play6, TheStoryIsReadAndTheLightGoesOutToTheSuccessDisplay) {
  frame();
  // The card's narration opens the level: it says the prompt and what comes, whole, and hands over to
  // the book.
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  ASSERT_TRUE(playUntil([&] { return h.path("Popup") == nullptr; }, 7)) << "the card never closed";
  EXPECT_EQ(h.playsOn("Popup"), (std::vector<std::string>{"prompt.play6", "popup.play6.story"}));

  // The dusty storybook waits on the rug with a hand at it; the story waits for it.
  ASSERT_TRUE(active("DustyBook"));
  EXPECT_TRUE(h.path("DustyBook")->get<eng::Collider2D>()->enabled());
  EXPECT_TRUE(active("DustyBook/Hand"));
  EXPECT_FALSE(active("Book"));
  EXPECT_FALSE(active("Duster"));

  // The tap starts the dusting: the hand goes, the puppy hops over, the duster flutters on the book and
  // the dust fades; a second tap finds no collider.
  ASSERT_TRUE(playUntil([&] { return active("Duster"); }, 2)) << "the dusty book was not tapped";
  EXPECT_EQ(h.path("DustyBook/Hand"), nullptr);
  EXPECT_FALSE(h.path("DustyBook")->get<eng::Collider2D>()->enabled());
  EXPECT_EQ(puppyState(), 2);
  eng::Vec3 duster = h.path("Duster")->worldPosition(), book = h.path("DustyBook")->worldPosition();
  EXPECT_NEAR(duster.x, book.x, 1e-4f);
  EXPECT_NEAR(duster.y, book.y, 1e-4f);
  ASSERT_TRUE(playUntil([&] { return puppyAt(kBesideBook); }, 1)) << "the puppy did not come to the book";
  ASSERT_TRUE(playUntil([&] { return dustAlpha() < 0.5f; }, 2)) << "the dust did not fade";
  EXPECT_FALSE(active("Book"));

  // Its end (Finish, by name from the clip): praise, the duster and the dusty book go, the puppy hops back
  // to bed and the open book comes out.
  ASSERT_TRUE(playUntil([&] { return h.path("DustyBook") == nullptr; }, 2)) << "the dusting never finished";
  EXPECT_EQ(h.playsOn("BGScreen").back().rfind("praise", 0), 0u);
  EXPECT_FALSE(active("Duster"));
  EXPECT_EQ(puppyState(), 1);
  EXPECT_TRUE(active("Book"));
  EXPECT_EQ(h.playsOn("BookStep"), std::vector<std::string>{"whoosh"});
  ASSERT_TRUE(playUntil([&] { return puppyAt(kInBed); }, 1)) << "the puppy did not go back to bed";

  ASSERT_TRUE(playUntil([&] { return active("Book/PicStar"); }, 2));
  EXPECT_FALSE(active("Book/PicSheep"));
  ASSERT_TRUE(playUntil([&] { return active("Book/PicSheep"); }, 2));
  ASSERT_TRUE(playUntil([&] { return mouth() == 1; }, 2)) << "the moon never read";
  // The moon reads the bedtime story, its mouth moving for as long as the story lasts.
  EXPECT_EQ(h.playsOn("Moon"), std::vector<std::string>{"story.play6"});
  const eng::AudioClipPtr& story = h.path("Moon")->get<eng::AudioSource>()->clip;
  EXPECT_GT(story->length, 30.0f);
  EXPECT_FALSE(active("Lamp/Switch"));
  ASSERT_FALSE(playUntil([&] { return mouth() == 0; }, story->length - 0.1f)) << "the reading stopped early";
  ASSERT_TRUE(playUntil([&] { return mouth() == 0; }, 0.2f)) << "the mouth moved on after the story";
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

TEST_F(Play6, TheDustyBookWaitsForItsTapWithItsHandShowing) {
  h.run(12);
  ASSERT_TRUE(active("DustyBook/Hand"));
  EXPECT_FALSE(active("Book"));
  EXPECT_FALSE(active("Duster"));
  // A tap near the book's corner is on it too: the whole book is the target.
  eng::Vec3 book = h.path("DustyBook")->worldPosition();
  h.tap({book.x + 0.8f, book.y - 0.5f});
  EXPECT_TRUE(active("Duster"));
  EXPECT_EQ(puppyState(), 2);
}

TEST_F(Play6, TheCornerButtonGoesHomeDuringTheStory) {
  h.run(1);
  h.tap(at("HomeButton"));
  EXPECT_EQ(h.world.sceneName(), "Home");
}

}  // namespace
