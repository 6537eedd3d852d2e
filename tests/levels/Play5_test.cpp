// Level 5 played end to end with the scripted input of a child, through the real frame loop.
#include <gtest/gtest.h>

#include "platform/core/BuiltinComponents.h"
#include "play/drag/DropItem.h"
#include "play/steps/Pick.h"
#include "support/LevelPlay.h"

namespace {

struct Play5 : test::LevelPlay {
  Play5() : LevelPlay("Play5") {}
  /// The collider HelpAction3 follows with (the first of the scoop's two).
  bool scoopLive() { return h.path("Scoop")->get<eng::Collider2D>()->enabled(); }
  bool full(const std::string& kibble) { return h.path(kibble)->get<eng::SpriteRenderer>()->enabled(); }
  bool scoopHome() {
    auto p = h.path("Scoop")->worldPosition();
    return std::abs(p.x - 3.85f) < 1e-4f && std::abs(p.y + 0.35f) < 1e-4f;
  }
  static constexpr eng::Vec2 kBibHome{-3.75f, -0.45f};
  bool bibHome() {
    auto p = h.path("Bib")->worldPosition();
    return std::abs(p.x - kBibHome.x) < 1e-4f && std::abs(p.y - kBibHome.y) < 1e-4f;
  }
  bool bibDraggable() { return h.path("Bib")->get<DropItem>()->enabled(); }
  /// The bib tapped open and dragged onto the puppy's face (a child aims there as often as at the chest).
  void putBibOn() {
    h.tap(kBibHome);
    h.press(kBibHome);
    h.step();
    eng::Vec2 puppy = at("Puppy");
    h.moveTo({puppy.x, puppy.y + 0.7f});
    h.step(3);
    h.release();
    h.step();
  }
};

TEST_F(Play5, TheScriptPlaysFromTheFirstFrameToTheSuccessDisplay) {
  frame();
  EXPECT_EQ(h.playsOn("BGScreen").front(), "prompt.play5");
  // Only the folded bib is there to play with, and it is not draggable yet.
  EXPECT_TRUE(active("Bib") && active("BibHand"));
  EXPECT_FALSE(active("Scoop"));
  EXPECT_FALSE(bibDraggable());

  // The tap: the arrow at the puppy shows while the finger is down, the release opens the bib and makes
  // it draggable.
  ASSERT_TRUE(playUntil([&] { return active("BibArrow"); }, 1)) << "holding the bib showed no arrow";
  EXPECT_NE(h.path("Bib")->get<Pick>(), nullptr);
  ASSERT_TRUE(playUntil([&] { return h.path("Bib")->get<Pick>() == nullptr; }, 1)) << "the tap did not open the bib";
  EXPECT_FALSE(active("BibArrow"));
  EXPECT_TRUE(bibDraggable());
  EXPECT_EQ(h.path("Bib")->get<eng::SpriteRenderer>()->sprite->name, "art/play5_bib.svg");
  EXPECT_TRUE(bibHome());

  // Dragged halfway: it follows the finger with the arrow showing; let go, the arrow hides at once and
  // the bib glides home.
  ASSERT_TRUE(playUntil([&] { return !bibHome(); }, 1)) << "the open bib did not follow the finger";
  EXPECT_TRUE(active("BibArrow"));
  EXPECT_FALSE(active("BibHand"));
  ASSERT_TRUE(playUntil([&] { return !active("BibArrow"); }, 2)) << "the arrow stayed after the release";
  EXPECT_FALSE(bibHome());  // still gliding: the arrow went with the release, not with the glide
  ASSERT_TRUE(playUntil([&] { return bibHome() && active("BibHand"); }, 2));

  // Onto the puppy's chest: the puppy wears it, the arrow is gone and the scoop comes out.
  ASSERT_TRUE(playUntil([&] { return active("Puppy/Bib"); }, 3)) << "the bib never reached the puppy";
  EXPECT_FALSE(active("BibArrow"));
  h.step();
  EXPECT_EQ(h.path("Bib"), nullptr);
  EXPECT_TRUE(active("Scoop"));
  EXPECT_FALSE(active("BibArrow")) << "the arrow outlived the bib";
  EXPECT_FALSE(active("BibHand"));
  EXPECT_EQ(h.playsOn("DinnerStep"), std::vector<std::string>{"pop"});
  EXPECT_FALSE(scoopLive());
  EXPECT_TRUE(active("Scoop/Hint"));

  // The first press makes the scoop live; let go halfway, it goes home to wait.
  ASSERT_TRUE(playUntil([&] { return scoopLive(); }, 2)) << "the press did not make the scoop live";
  EXPECT_TRUE(active("Arrow1"));
  EXPECT_FALSE(active("Scoop/Hint"));
  ASSERT_TRUE(playUntil([&] { return !scoopLive(); }, 3));
  EXPECT_TRUE(scoopHome());
  EXPECT_TRUE(active("Scoop/Hint"));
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

TEST_F(Play5, BeforeItsTapTheBibStaysWhereItIs) {
  h.step();
  h.press(kBibHome);
  h.step();
  h.moveTo(at("Puppy/BibSpot"));
  h.step(3);
  EXPECT_TRUE(bibHome()) << "the folded bib was dragged before its tap";
  EXPECT_TRUE(active("BibArrow"));
  h.release();  // away from the bib: no tap, the bib stays folded
  h.step();
  EXPECT_FALSE(active("BibArrow"));
  EXPECT_NE(h.path("Bib")->get<Pick>(), nullptr);
  EXPECT_FALSE(bibDraggable());
  EXPECT_FALSE(active("Puppy/Bib"));
  // The scoop waits for the bib: a press where it will stand does nothing.
  h.tap({3.85f, -0.35f});
  EXPECT_FALSE(active("Scoop"));
}

TEST_F(Play5, OnceBothBowlsAreFullTheScoopCannotBeMadeLiveAgain) {
  h.step();
  putBibOn();
  ASSERT_TRUE(active("Puppy/Bib") && active("Scoop"));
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
