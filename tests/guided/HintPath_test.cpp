// What the two hint-path tasks share: which names are spots, the completion test, and the authoring
// errors that `game --check-scene` reports while the scene still plays.
#include "play/guided/HintPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HintPathScene.h"
#include "main/Runner.h"
#include "play/guided/HelpAction5.h"
#include "play/guided/HelperAction.h"
#include "support/Harness.h"

namespace {

using test::HintKind;
using test::kFading;
using test::kMarking;

// GoogleTest accepts only letters, digits and underscores in a parameter's suffix and needs the
// suffixes to differ, so the two kinds must keep distinct, plain type strings.
std::string kindName(const ::testing::TestParamInfo<HintKind>& info) { return info.param.type; }

// Runs the same expectations against both task kinds, so a test here may rely only on behaviour
// the two components share.
class HintPathTest : public ::testing::TestWithParam<HintKind> {
 protected:
  test::Harness h;
  const HintKind& kind() { return GetParam(); }
  std::string spot(int k) { return kind().spot + std::to_string(k); }
  // Tries the fading task first and falls back to the marking one. The fallback is dereferenced
  // unchecked, so the loaded scene must hold a Tool with one of the two components.
  bool checking() {
    auto* tool = h.find("Tool");
    if (auto* t = tool->get<HelperAction>()) return t->checking();
    return tool->get<HelpAction5>()->checking();
  }
  // Covers both kinds at once: working a fading spot changes its alpha, working a marking spot
  // swaps its sprite, so a spot left alone has neither change.
  bool untouched(eng::GameObject* s) {
    auto* d = s->get<eng::SpriteRenderer>();
    return d->color.a == 1.0f && d->sprite->name == "art/bubble.svg";
  }
};

TEST_P(HintPathTest, NamesOutsideTheSixSpotsAreIgnoredAndNothingCompletesBeforeTheFirstTouch) {
  const std::string p = kind().spot;
  // All at the tool, all carrying the spot tag; none is one of this task's six names.
  std::vector<test::Spot> spots = {{p + "7"}, {p + "0"}, {p}, {p + "12"}, {p + "1x"}, {"x" + p + "1"}, {"objHelp1"}};
  // Adds the other kind's valid first name under this kind's tag, so a match on the tag alone, or
  // on either kind's names, would fail the test.
  if (p == std::string("obj")) spots.push_back({"helpObj1"});
  else spots.push_back({"obj1"});
  h.loadJson(test::hintScene(kind(), spots, R"(["Hint1", "Hint2", "Hint3"])"));
  h.step(60, 0.02f);
  for (auto& s : spots) {
    auto* o = h.find(s.name);
    ASSERT_NE(o, nullptr) << s.name;
    EXPECT_TRUE(untouched(o)) << s.name;
  }
  EXPECT_FALSE(checking());

  // Without any spot left, the task still waits for a first touch.
  h.world.forEachObject([&](eng::GameObject& o) {
    if (o.tag() == kind().spot) h.world.destroy(&o);
  });
  h.step(120, 0.02f);
  // A finished task would show itself by a sound on BGScreen and by the Shown object, so both must
  // still be missing after 2.4 s.
  EXPECT_TRUE(h.playsOn("BGScreen").empty());
  EXPECT_EQ(h.find("Shown"), nullptr);
  EXPECT_TRUE(h.find("Tool")->get<eng::Collider2D>()->enabled());
}

TEST_P(HintPathTest, CompletesOnceWhenTheLastSpotGoesAndNotWhilePaused) {
  for (bool screen : {true, false}) {
    SCOPED_TRACE(screen ? "with BGScreen" : "without BGScreen");
    // Both passes share one harness. A finish sound left from the pass with BGScreen would break
    // the zero expected in the pass without it.
    eng::Log::clear();
    h.sounds.clear();
    // The first spot is under the tool; the second, far off, keeps the task from completing.
    h.loadJson(test::hintScene(kind(), {{spot(1)}, {spot(2), -3, 2}}, R"(["Hint1", "Hint2"])", screen));
    h.step(30, 0.02f);
    ASSERT_TRUE(checking());
    EXPECT_TRUE(h.playsOn("BGScreen").empty());

    h.world.setTimeScale(0);
    // With the far spot gone nothing is left to wait for, so the zero time scale is all that holds
    // completion back.
    h.world.destroy(h.find(spot(2)));
    h.step(30, 0.02f);
    EXPECT_TRUE(checking()) << "no completion test while paused";
    EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 0);

    h.world.setTimeScale(1);
    // One running frame is enough: the completion test passes at once, turns checking off and
    // leaves a single Sparkle.
    h.step(1, 0.02f);
    EXPECT_FALSE(checking());
    EXPECT_EQ(test::countNamed(h.world, "Sparkle"), 1);
    EXPECT_EQ(h.playsOn("BGScreen").size(), screen ? 1u : 0u);
    h.step(120, 0.02f);
    EXPECT_NE(h.find("Shown"), nullptr) << "the next step comes without the finish sound too";
    EXPECT_EQ(h.playsOn("BGScreen").size(), screen ? 1u : 0u) << "completion happens once";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_EQ(h.log().size(), 0u) << h.log().front();
  }
}

INSTANTIATE_TEST_SUITE_P(HintPath, HintPathTest, ::testing::Values(kFading, kMarking), kindName);

// ---- Authoring errors: reported by the scene check, logged once while the scene plays ----

class HintPathAuthoring : public ::testing::Test {
 protected:
  test::Harness h;
  // Set by check(); the expected messages start with this path, so read it only after a check has
  // run.
  std::string file;

  std::vector<std::string> check(const std::string& sceneText) {
    file = h.tempDir() + "/Hints.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // checker opens it. A second call in the same test overwrites the first scene.
    std::ofstream(file) << sceneText;
    return game::checkSceneFile(file);
  }
  /// Checks the scene, then plays it with the tool on its spots for 3 s of physics-step frames.
  std::vector<std::string> checkAndPlay(const std::string& sceneText) {
    auto errors = check(sceneText);
    h.loadJson(sceneText);
    h.step(150, 0.02f);
    return errors;
  }
};

TEST_F(HintPathAuthoring, AHelpsListShorterThanTheHighestSpotIsReportedAndTheSpotIsLeftAlone) {
  // Two spots and two entries still clash, because the list is measured against the highest spot
  // number: spot 3 needs a third entry. The spot under the tool is helpObj3, while helpObj1 lies
  // out of reach.
  auto errors = checkAndPlay(test::hintScene(kFading, {{"helpObj3"}, {"helpObj1", 3, 0}}, R"(["Hint1", "Hint2"])"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], file + ": Tool: HelperAction: Helps: 2 entries, fewer than the highest spot it counts "
                              "(helpObj3); the task can never finish (it counts helpObj3, helpObj1)");
  // Played: the spot beyond the list is not worked, and one line says why.
  EXPECT_EQ(h.find("helpObj3")->get<eng::SpriteRenderer>()->color.a, 1.0f);
  EXPECT_FALSE(h.find("Tool")->get<HelperAction>()->checking());
  EXPECT_EQ(h.logCount("HelperAction Tool: spot helpObj3 has no entry in Helps (2 entries); the task cannot finish"), 1);
  EXPECT_EQ(h.log().size(), 1u);
}

TEST_F(HintPathAuthoring, AMarkingSpotWithoutAHintIsReportedAndKeepsCounting) {
  // Spot k uses entry k - 1, so the null belongs to obj1. The list is long enough for obj2, which
  // leaves the unset entry as the one error.
  auto errors = checkAndPlay(test::hintScene(kMarking, {{"obj1"}, {"obj2", 3, 0}}, R"([null, "Hint2"])"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], file + ": Tool: HelpAction5: Helps: entry 0 is unset, so spot obj1 keeps its name and tag; "
                              "the task can never finish (it counts obj1, obj2)");
  auto* spot = h.find("obj1");
  ASSERT_NE(spot, nullptr);
  // The sprite changes but the tag stays, so obj1 is still counted and checking below remains on
  // for good.
  EXPECT_EQ(spot->tag(), "obj");
  EXPECT_EQ(spot->get<eng::SpriteRenderer>()->sprite->name, "art/star.svg");
  EXPECT_TRUE(h.find("Tool")->get<HelpAction5>()->checking());
  EXPECT_EQ(h.logCount("HelpAction5 Tool: spot obj1 has no hint in Helps, so it keeps counting; the task cannot finish"),
            1);
  EXPECT_EQ(h.log().size(), 1u);
}

TEST_F(HintPathAuthoring, AMarkingSpotBeyondTheListTakesTheSpriteAndNothingMore) {
  // Entry 0 would serve obj1, so obj2 has no entry at all. Unlike a null entry, this leaves the
  // completion test unstarted, although the sprite is still swapped.
  auto errors = checkAndPlay(test::hintScene(kMarking, {{"obj2"}}, R"(["Hint1"])"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Helps: 1 entries, fewer than the highest spot it counts (obj2)"), std::string::npos)
      << errors[0];
  auto* spot = h.find("obj2");
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->get<eng::SpriteRenderer>()->sprite->name, "art/star.svg");
  EXPECT_FALSE(h.find("Tool")->get<HelpAction5>()->checking());
  EXPECT_EQ(h.log().size(), 1u);
}

TEST_F(HintPathAuthoring, EachTaskCountsTheSpotsOfItsOwnGroup) {
  // Two stages of the same kind: the first has two spots and two hints, the second four and four.
  auto stage = [](const std::string& name, int spots, const std::string& helps) {
    std::string s = R"({"name": ")" + name + R"(", "children": [
      {"name": "Tool", "components": [{"type": "BoxCollider2D"}, {"type": "DropItem"},
        {"type": "HelperAction", "Parent": ")" + name + R"(/Tool", "Helps": )" + helps + "}]}";
    for (int k = 1; k <= spots; ++k)
      s += R"(, {"name": "helpObj)" + std::to_string(k) + R"(", "tag": "helpObj", "components": [
        {"type": "SpriteRenderer", "sprite": "art/bubble.svg"}, {"type": "BoxCollider2D"}]})";
    return s + "]}";
  };
  auto scene = [&](const std::string& firstHelps) {
    return R"({"objects": [{"name": "H1"}, {"name": "H2"}, {"name": "H3"}, {"name": "H4"},)" +
           stage("Stage1", 2, firstHelps) + "," + stage("Stage2", 4, R"(["H1", "H2", "H3", "H4"])") + "]}";
  };
  // A count over the whole scene would set Stage1's two hints against Stage2's helpObj4 and report
  // an error; an empty result shows the groups are kept separate.
  EXPECT_TRUE(check(scene(R"(["H1", "H2"])")).empty());

  // One hint against Stage1's two spots gives one error, with full paths, while Stage2 stays valid
  // with four of each.
  auto errors = check(scene(R"(["H1"])"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], file + ": Stage1/Tool: HelperAction: Helps: 1 entries, fewer than the highest spot it counts "
                              "(Stage1/helpObj2); the task can never finish (it counts Stage1/helpObj1, "
                              "Stage1/helpObj2)");
}

TEST_F(HintPathAuthoring, ATaskWithoutSpotsIsReported) {
  // The empty list matches the absence of spots, so the sole complaint is that nothing can be
  // counted, not that Helps is too short.
  auto errors = check(test::hintScene(kFading, {}, "[]"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], file + ": Tool: HelperAction: counts no spot (no object named helpObj1 to helpObj6); the task "
                              "can never finish");
}

}  // namespace
