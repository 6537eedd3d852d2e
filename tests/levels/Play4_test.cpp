// Level 4, the item-finding table, played end to end with the scripted input of a child.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/BuiltinComponents.h"
#include "support/LevelPlay.h"

namespace {

// An item counts as still to find for as long as its path resolves, so the helpers below need no
// other record of progress.
const char* kItems[] = {"Items/Brush", "Items/Comb", "Items/Bow"};

struct Play4 : test::LevelPlay {
  Play4() : LevelPlay("Play4") {}
  int itemsLeft() {
    return static_cast<int>(std::count_if(std::begin(kItems), std::end(kItems), [&](const char* p) { return h.path(p); }));
  }
  // The null check comes first because a found item is gone from its path and has no collider to
  // ask.
  int liveItems() {
    int n = 0;
    for (auto* p : kItems)
      if (auto* o = h.path(p); o && o->get<eng::Collider2D>()->enabled()) ++n;
    return n;
  }
  eng::Vec2 button(const std::string& name) { return h.path("Success/" + name)->worldPosition().xy(); }
  int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
};

TEST_F(Play4, TheScriptFindsEveryItemAndReachesTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play4");
  EXPECT_EQ(liveItems(), 1);
  EXPECT_TRUE(active("Table/Hand"));

  // Runs with left at 2, 1 and 0. The wait is for an exact count, so each pass sees one item go,
  // and the live count is checked right then: 1, 1, then 0.
  for (int left = 2; left >= 0; --left) {
    ASSERT_TRUE(playUntil([&] { return itemsLeft() == left; }, 12)) << left + 1 << " items were still to find";
    // Each found item leaves its finished picture on the shelf; the next one (if any) is live.
    EXPECT_EQ(liveItems(), left > 0 ? 1 : 0);
  }
  for (auto* shelf : {"BrushOnShelf", "CombOnShelf", "BowOnShelf"}) EXPECT_NE(h.find(shelf), nullptr) << shelf;
  EXPECT_EQ(h.path("Table"), nullptr);
  EXPECT_EQ(h.find("BrushPlace"), nullptr);

  ASSERT_TRUE(playUntil([&] { return active("Success"); }, 5)) << "the puppy's hop did not end in the success display";
  std::vector<std::string> plays = h.playsOn("BGScreen");
  EXPECT_EQ(count(plays, "sparkle"), 3);  // each item reaching its place
  EXPECT_EQ(count(plays, "success"), 1);
  EXPECT_EQ(h.path("Puppy")->get<eng::SpriteRenderer>()->sprite->name, "art/puppy_happy.svg");
  // The sparkles of the spawned pictures have removed themselves.
  EXPECT_EQ(h.find("Sparkles"), nullptr);

  h.run(0.6f);
  h.tap(button("ReplayButton"));
  EXPECT_EQ(h.world.sceneName(), "Play4");
  EXPECT_FALSE(active("Success"));
  EXPECT_EQ(itemsLeft(), 3);
}

TEST_F(Play4, TheNextButtonLaunchesLevel5AndTheHomeButtonsGoHome) {
  // The message brings the display up without playing the level, so this test covers just the
  // buttons.
  h.path("Control")->sendMessage("SuccessScreen");
  h.step(40);
  h.tap(button("NextButton"));
  EXPECT_EQ(h.world.sceneName(), "Loading");
  EXPECT_EQ(h.prefs.getInt("UnlockLevel5"), 1);
  EXPECT_EQ(h.prefs.getInt("Scene"), 5);

  // The tap above left the world in the loading scene, so the level is loaded afresh.
  h.load("Play4");
  h.step();
  h.tap({-4.45f, 2.45f});  // the corner button, while playing
  EXPECT_EQ(h.world.sceneName(), "Home");
}

TEST_F(Play4, OnlyThePickedItemCanBeDragged) {
  h.step();
  const char* still = nullptr;
  // Which item is live is not assumed; the last one with its collider off is taken. If the brush
  // is live, that is the bow.
  for (auto* p : kItems)
    if (!h.path(p)->get<eng::Collider2D>()->enabled()) still = p;
  ASSERT_NE(still, nullptr);
  eng::Vec3 home = h.path(still)->worldPosition();
  h.press(home.xy());
  h.step();
  h.moveTo({0, 0});
  h.step(10);
  // Compared exactly and before the release, so an item that followed the finger and then went
  // home could not pass.
  EXPECT_EQ(h.path(still)->worldPosition(), home);
  h.release();
  h.step();
}

}  // namespace
