/*
 * Checks which level buttons unlock from the stored keys and how a highlight animation passes from
 * one unlocked button to the next. The scene text starts the buttons dim, untappable and, except
 * for the first, with their animators off, so a lit or running button is the component's own
 * doing. Keys have to be stored before the scene loads, because the results are read straight
 * after loading. Helpers condense the state of a row of buttons into a bool or a short string for
 * comparison with the expected rows.
 */
#include "app/CheckActive.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/SceneFiles.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Level buttons 1..count in a row; each one's next is the following button, the last one's the first.
std::string levelButtons(int count) {
  std::string objects;
  for (int i = 1; i <= count; ++i) {
    // The last button points back to the first: with a count of 3 the links run 1 to 2, 2 to 3 and
    // 3 to 1.
    int next = i == count ? 1 : i + 1;
    // Each entry begins with a comma because the list is appended after the camera object. Clip 0
    // lasts 0.5 s and calls FinishAnimation at its end, which is the moment the highlight can move
    // on.
    objects += R"(,
    {"name": "B)" +
               std::to_string(i) + R"(", "position": [)" + std::to_string(-4 + 2 * i) + R"(, 0],
     "components": [
      {"type": "SpriteRenderer", "color": [0.4, 0.4, 0.4, 1]},
      {"type": "BoxCollider2D", "size": [1, 1], "enabled": false},
      {"type": "Animator", "enabled": )" +
               (i == 1 ? "true" : "false") + R"(, "clips": {
        "0": {"length": 0.5, "events": [{"time": 0.5, "method": "FinishAnimation"}]},
        "1": {"length": 0.1}}},
      {"type": "CheckActive", "level": )" +
               std::to_string(i) + R"(, "ani_BT1": "B1", "ani_BTNext": "B)" + std::to_string(next) + R"("}]})";
  }
  return objects;
}

// Extra objects must also start with a comma, since they are placed directly behind the last
// button.
std::string homeScene(int count, const std::string& extra = "") {
  return R"({"objects": [{"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})" +
         levelButtons(count) + extra + "]}";
}

struct CheckActiveTest : ::testing::Test {
  void unlock(const std::set<int>& levels) {
    for (int l : levels) h.prefs.setInt("UnlockLevel" + std::to_string(l), 1);
  }
  // Returns the component's own answer and also checks that colour and collider agree with it, so
  // a button that is lit but not tappable fails here.
  bool unlocked(int level) {
    GameObject* b = h.find("B" + std::to_string(level));
    bool lit = b->get<SpriteRenderer>()->color == Color{1, 1, 1, 1};
    bool tappable = b->get<Collider2D>()->enabled();
    bool active = b->get<CheckActive>()->isActive();
    EXPECT_EQ(lit, active) << level;
    EXPECT_EQ(tappable, active) << level;
    return active;
  }
  /// The enabled controllers: "B2" while its highlight runs, "b2" at rest, "?2" otherwise.
  std::string highlights(int count) {
    std::string r;
    for (int i = 1; i <= count; ++i) {
      auto* a = h.find("B" + std::to_string(i))->get<Animator>();
      if (!a->enabled()) continue;
      int state = a->getInteger("state");
      // State 0 counts as running only while its clip is unfinished. A button stuck in state 0
      // after the clip's end shows as "?", which no expected row contains.
      std::string mark = state == 0 && !a->clipFinished() ? "B" : state == 1 ? "b" : "?";
      r += (r.empty() ? "" : " ") + mark + std::to_string(i);
    }
    return r;
  }
  test::Harness h;
};

struct UnlockCase {
  std::map<std::string, int> keys;
  std::set<int> expected;
};

struct UnlockTest : CheckActiveTest, ::testing::WithParamInterface<UnlockCase> {};

// No frame is run between loading and checking, so the buttons must have read their keys by the
// time the load returns.
TEST_P(UnlockTest, ButtonsUnlockFromTheirKeys) {
  for (auto& [k, v] : GetParam().keys) h.prefs.setInt(k, v);
  h.loadJson(homeScene(5), "Home");
  for (int level = 1; level <= 5; ++level) EXPECT_EQ(unlocked(level), GetParam().expected.count(level) == 1) << level;
}

// Level 1 is open even when its key holds 0. For the others only the value 1 unlocks: UnlockLevel3
// set to 2 leaves button 3 locked. Gaps are allowed, as 5 opens without 2 to 4.
INSTANTIATE_TEST_SUITE_P(App, UnlockTest,
                         ::testing::Values(UnlockCase{{}, {1}}, UnlockCase{{{"UnlockLevel5", 1}}, {1, 5}},
                                           UnlockCase{{{"UnlockLevel3", 2}}, {1}},
                                           UnlockCase{{{"UnlockLevel2", 1}, {"UnlockLevel4", 1}}, {1, 2, 4}},
                                           UnlockCase{{{"UnlockLevel1", 0}}, {1}}));

TEST_F(CheckActiveTest, LaunchingALevelUnlocksItsButtonOnTheNextVisitExceptLevelFour) {
  test::SceneFiles files(h);
  files.emptyScene("Loading");
  files.scene("Home", homeScene(5, R"(,
    {"name": "Launch5", "position": [0, -2], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "ButtonControl", "MethodCallback": "PlayGame5"}]},
    {"name": "Launch4", "position": [2, -2], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "ButtonControl", "MethodCallback": "PlayGame4"}]})"));
  h.load("Home");
  h.step();
  EXPECT_FALSE(unlocked(5));
  // Launches level 5 first and level 4 second, returning to Home after each, so both launches have
  // had their effect before the buttons are read again.
  for (Vec2 launch : {Vec2{0, -2}, Vec2{2, -2}}) {
    h.tap(launch);
    ASSERT_EQ(h.world.sceneName(), "Loading");
    h.world.loadScene("Home");
    h.step();
  }
  EXPECT_TRUE(unlocked(5));
  EXPECT_FALSE(unlocked(4));
}

struct ChainCase {
  std::set<int> unlockedLevels;
  std::vector<std::string> seen;  // at 0.25 s, 0.75 s, 1.25 s and 1.75 s
};

struct ChainTest : CheckActiveTest, ::testing::WithParamInterface<ChainCase> {};

// Clips last 0.5 s, so sampling from 0.25 s in steps of 0.5 s looks at the middle of each
// highlight, away from the moment of handover.
TEST_P(ChainTest, HighlightRunsAlongTheUnlockedButtonsAndBackToTheFirst) {
  unlock(GetParam().unlockedLevels);
  h.loadJson(homeScene(3), "Home");
  std::vector<std::string> seen;
  h.run(0.25f);
  for (int i = 0; i < 4; ++i) {
    seen.push_back(highlights(3));
    h.run(0.5f);
  }
  EXPECT_EQ(seen, GetParam().seen);
  for (int level = 2; level <= 3; ++level) {
    if (!GetParam().unlockedLevels.count(level)) {
      EXPECT_FALSE(h.find("B" + std::to_string(level))->get<Animator>()->enabled()) << level;
    }
  }
}

// With level 2 open, B1 ends at 0.5 s and B2 starts; B2's next is locked, so B1 runs again from
// 1.0 s. With only level 3 open, B1's next is the locked B2, so the highlight restarts on B1 and
// never reaches B3.
INSTANTIATE_TEST_SUITE_P(App, ChainTest,
                         ::testing::Values(ChainCase{{}, {"B1", "B1", "B1", "B1"}},
                                           ChainCase{{2}, {"B1", "b1 B2", "B1 b2", "b1 B2"}},
                                           ChainCase{{2, 3}, {"B1", "b1 B2", "b1 b2 B3", "B1 b2 b3"}},
                                           ChainCase{{3}, {"B1", "B1", "B1", "B1"}}));

}  // namespace
