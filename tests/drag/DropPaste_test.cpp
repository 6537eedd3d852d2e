/*
 * Plays a tool that works at two targets in turn: it is dragged onto one, stays home and
 * undraggable for about five seconds while a worker acts at the target, then is dragged onto the
 * other. Each test loads the JSON scene, activates the tool's step, and lets a Harness supply the
 * finger and the passing time. Results are read back from collider flags, active flags, sprite
 * names and recorded sound calls. The bool parameter says whether a next item is linked, which
 * decides how the second piece of work ends.
 */
#include "play/drag/DropPaste.h"

#include <gtest/gtest.h>

#include <cmath>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// The Next object is in the scene either way; only the link to it changes between its name and
// JSON null. That lets the test without a link check that Next stays disabled.
std::string scene(bool withNext) {
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "BG", "components": [{"type": "FakeSound"}]},
    {"name": "BGScreen", "components": [{"type": "FakeSoundEffect"}]},
    {"name": "Tool", "position": [-3, -2], "components": [
      {"type": "BoxCollider2D", "size": [0.5, 0.5], "enabled": false},
      {"type": "AudioSource"},
      {"type": "FakeSoundEffect"},
      {"type": "ActiveToPlay"},
      {"type": "DropItem", "positionDefaultToUse": [-3, -2], "Help1": "Hint1", "Help2": "HintA"},
      {"type": "DropPaste", "Target1": "T1", "Target2": "T2", "cutObject": "Cut", "charObject": "Worker",
       "EffFinishAction": "drag_effect.json", "Help1": "Hint1", "Help2": "Hint2",
       "render1": "Pic1", "render2": "Pic2", "img1": "art/puppy_happy.svg", "img2": "art/puppy_foamy.svg",
       "stateRun": 4, "poseff1": [0.5, 1.5], "poseff2": [3.5, 1.5], "poschar1": [-0.5, 1], "poschar2": [2.5, 1],
       "NextItem": )" +
         std::string(withNext ? R"("Next")" : "null") + R"(, "control": "Control"}]},
    {"name": "T1", "position": [0, 2], "components": [{"type": "BoxCollider2D"}]},
    {"name": "T2", "position": [3, 2], "components": [{"type": "BoxCollider2D", "enabled": false}]},
    {"name": "Cut", "active": false},
    {"name": "Worker", "active": false, "components": [{"type": "Animator", "enabled": false}]},
    {"name": "Pic1", "components": [{"type": "SpriteRenderer", "sprite": "art/puppy.svg"}]},
    {"name": "Pic2", "components": [{"type": "SpriteRenderer", "sprite": "art/puppy.svg"}]},
    {"name": "Hint1", "active": false}, {"name": "Hint2", "active": false}, {"name": "HintA", "active": false},
    {"name": "Control", "components": [{"type": "Control1", "effFinish": "Success"}]},
    {"name": "Success", "active": false},
    {"name": "Next", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
  ]})";
}

::testing::AssertionResult at(GameObject* o, Vec2 world) {
  // Compares x and y only, to 1e-4 on each axis; z is ignored. A failure prints where the object
  // really stands.
  Vec3 p = o->worldPosition();
  if (std::abs(p.x - world.x) < 1e-4f && std::abs(p.y - world.y) < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << o->name() << " at (" << p.x << ", " << p.y << ")";
}

class DropPasteTest : public ::testing::TestWithParam<bool> {
 protected:
  // The scene stores the tool's collider disabled and has no earlier item that leads to the tool,
  // so its step is activated by hand.
  void SetUp() override {
    h.loadJson(scene(GetParam()));
    h.step();
    tool = h.find("Tool");
    tool->get<ActiveToPlay>()->Active();
  }
  // Reads the collider's own flag, not whether the object is active. Neither lookup is checked, so
  // pass only objects that exist and carry a collider.
  bool on(const char* n) { return h.path(n)->get<Collider2D>()->enabled(); }
  bool shown(const char* n) { return h.path(n)->activeSelf(); }
  std::string picture(const char* n) { return h.path(n)->get<SpriteRenderer>()->sprite->name; }
  Animator* worker() { return h.path("Worker")->get<Animator>(); }
  // Counts root objects only. Effects add up over a test: one after the first target, two after
  // the second.
  int effects() {
    int n = 0;
    for (auto* r : h.world.roots()) n += r->name() == "DragEffect";
    return n;
  }
  // Drags the tool from home onto a target and holds the finger there until the target is taken.
  void dragTo(Vec2 target, const char* targetName) {
    // The press must land on the tool's 0.5 wide box at home, and gets a frame of its own before
    // the finger moves. The tool returns home after each target, so the same start serves every
    // drag.
    h.press({-3, -2});
    h.step();
    h.moveTo(target);
    // A target counts as taken when its collider goes off. On failure ASSERT_TRUE leaves this
    // helper, not the test that called it.
    ASSERT_TRUE(h.runUntil([&] { return !on(targetName); }, 0.5f)) << targetName << " never reached";
    h.release();
    h.step();
  }
  test::Harness h;
  GameObject* tool = nullptr;
};

// Both targets are played in one test because the second drag starts from the state that the first
// piece of work leaves behind.
TEST_P(DropPasteTest, WorksAtBothTargetsInTurn) {
  dragTo({0, 2}, "T1");
  // At work: the tool is home and cannot be dragged, the worker and the effect play at the first spots.
  EXPECT_TRUE(at(tool, {-3, -2}));
  EXPECT_FALSE(on("Tool"));
  EXPECT_TRUE(shown("Worker"));
  EXPECT_TRUE(at(h.path("Worker"), {-0.5f, 1}));
  EXPECT_TRUE(worker()->enabled());
  EXPECT_EQ(worker()->getInteger("state"), 4);
  EXPECT_TRUE(shown("Cut"));
  EXPECT_TRUE(at(h.path("Cut"), {0.5f, 1.5f}));
  // A press on the tool's home during the work must not start a drag.
  h.press({-3, -2});
  h.step();
  EXPECT_FALSE(tool->get<DropItem>()->isMoving());
  h.release();
  // Brackets the length of the work: the picture is still the old one after 4.7 seconds and must
  // change within the next 0.5.
  h.run(4.7f);
  EXPECT_EQ(picture("Pic1"), "art/puppy.svg");

  ASSERT_TRUE(h.runUntil([&] { return picture("Pic1") == "art/puppy_happy.svg"; }, 0.5f));
  EXPECT_EQ(test::callsOn(tool), (std::vector<std::string>{"PlayAudioFinishAction"}));
  EXPECT_TRUE(test::callsOn(h.find("BGScreen")).empty());
  ASSERT_EQ(effects(), 1);
  // The effect appears on the target itself at (0, 2), not at poseff1 (0.5, 1.5), where the cut
  // object was shown.
  EXPECT_TRUE(at(h.find("DragEffect"), {0, 2}));
  EXPECT_TRUE(on("T2"));
  EXPECT_FALSE(on("T1"));
  EXPECT_FALSE(shown("Worker"));
  EXPECT_FALSE(shown("Cut"));
  EXPECT_TRUE(on("Tool"));  // its own step again

  // The second drag shows the hint toward the second target; the second branch leaves the
  // controller as the first one left it.
  worker()->setEnabled(false);
  // Cleared so that the 4 read after the second drag can only have been written by the second
  // branch.
  worker()->setInteger("state", 0);
  h.press({-3, -2});
  h.step();
  // The scene gives DropItem HintA as its second hint, so seeing Hint2 here proves that the first
  // finish replaced it.
  EXPECT_TRUE(shown("Hint2"));
  EXPECT_FALSE(shown("HintA"));
  // The drag is spelled out instead of using dragTo because the hints have to be checked between
  // the press and the move.
  h.moveTo({3, 2});
  ASSERT_TRUE(h.runUntil([&] { return !on("T2"); }, 0.5f));
  h.release();
  h.step();
  EXPECT_TRUE(at(tool, {-3, -2}));
  EXPECT_FALSE(on("Tool"));
  EXPECT_TRUE(at(h.path("Worker"), {2.5f, 1}));
  EXPECT_EQ(worker()->getInteger("state"), 4);
  EXPECT_FALSE(worker()->enabled());
  EXPECT_TRUE(at(h.path("Cut"), {3.5f, 1.5f}));

  ASSERT_TRUE(h.runUntil([&] { return picture("Pic2") == "art/puppy_foamy.svg"; }, 5.2f));
  EXPECT_EQ(test::callsOn(tool).size(), 2u);
  EXPECT_EQ(effects(), 2);
  EXPECT_FALSE(shown("Worker"));
  EXPECT_FALSE(shown("Cut"));
  EXPECT_FALSE(on("Tool"));

  bool withNext = GetParam();
  // With a next item, Next is enabled and the first target opens again for another round. Without
  // one, the success object and the finish-screen sound end the scene instead.
  EXPECT_EQ(on("Next"), withNext);
  EXPECT_EQ(on("T1"), withNext);
  EXPECT_EQ(shown("Success"), !withNext);
  EXPECT_EQ(test::callsOn(h.find("BGScreen")),
            withNext ? std::vector<std::string>{} : std::vector<std::string>{"PlayAudioFinishScreen"});
  // With a next step the next drag of this tool points toward the first target again.
  EXPECT_EQ(tool->get<DropItem>()->Help2.get(), h.path(withNext ? "Hint1" : "Hint2"));
}

TEST_P(DropPasteTest, WorkStandsStillWhilePaused) {
  dragTo({0, 2}, "T1");
  h.world.setTimeScale(0);
  // Ten seconds is about twice the length of the work, so a timer that ignored the time scale
  // would have changed the picture by now.
  h.run(10);
  EXPECT_EQ(picture("Pic1"), "art/puppy.svg");
  h.world.setTimeScale(1);
  EXPECT_TRUE(h.runUntil([&] { return picture("Pic1") == "art/puppy_happy.svg"; }, 5.2f));
}

INSTANTIATE_TEST_SUITE_P(NextStep, DropPasteTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithNextItem" : "WithoutNextItem"; });

}  // namespace
