// Help that grows while a step waits, played through the real frame loop with an idle child: the frame
// each stage starts, where the ghost takes the tool, a touch putting it away, and silence once the
// step is done. One row per kind of action.
#include "play/hints/GhostHand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "play/hints/Shapes.h"
#include "support/Harness.h"

using eng::Vec2;

namespace {

// At 1/60 s frames the help starts counting in the first frame: the pulse and the prompt come 4 s of
// frames later, the first show 8 s later.
constexpr int kFps = 60;
constexpr int kPulseFrame = 1 + static_cast<int>(GhostHand::kPulseAfter) * kFps;
constexpr int kShowFrame = 1 + static_cast<int>(GhostHand::kShowAfter) * kFps;

const char* kCommon = R"(
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Ghost", "components": [{"type": "AudioSource"}, {"type": "GhostHand", "hand": "Ghost/Hand", "tool": "Ghost/Tool"}],
   "children": [
     {"name": "Hand", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/ghost_hand.svg", "sortingOrder": 46}]},
     {"name": "Tool", "active": false, "components": [{"type": "SpriteRenderer", "sortingOrder": 44}]}]},
  {"name": "HintPulse", "children": [{"name": "Hint", "position": [1, 1.5], "components": [
     {"type": "SpriteRenderer", "sprite": "art/hand_hint.svg", "sortingOrder": 15}]}]},
  {"name": "Step2", "components": [{"type": "ActiveToPlay"}]},
  {"name": "Bone", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/play3_bone.svg"}]},)";

std::string hintOf(int action, const std::string& targets, const std::string& extra = "") {
  return R"({"type": "StepHint", "ghost": "Ghost", "action": )" + std::to_string(action) + R"(, "targets": )" +
         targets + R"(, "pulse": "HintPulse", "prompt": "sounds/activate.wav")" + extra + "}";
}

struct Row {
  const char* name;
  std::string objects;  // the step's tool and its target
  std::string tool;     // the tool's path
  std::string target;   // the target's path
  // The child finishes the step by pressing the tool and taking it here (a tap stays where it is).
  Vec2 finishAt;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Vec2 kToolHome{3.5f, -1.5f};

std::vector<Row> rows() {
  return {
      {"Drag",
       R"({"name": "Target", "position": [-2, 0], "components": [{"type": "BoxCollider2D", "size": [1.6, 1.6]}]},
          {"name": "Ball", "position": [3.5, -1.5], "components": [
            {"type": "SpriteRenderer", "sprite": "art/play0_ball.svg", "sortingOrder": 10},
            {"type": "CircleCollider2D", "radius": 0.6},
            {"type": "DropItem", "positionDefaultToUse": [3.5, -1.5]},
            {"type": "CheckDrop", "Target": "Target", "NextItem": "Step2"}, )" +
           hintOf(0, R"(["Target"])") + "]}",
       "Ball",
       "Target",
       {-2, 0}},
      {"Rub",
       R"({"name": "Mud", "position": [-1, 0.5], "scale": [3, 3], "components": [
            {"type": "SpriteRenderer", "sprite": "paint_square.svg", "sortingOrder": 5}, {"type": "Paint"}]},
          {"name": "Sponge", "position": [3.5, -1.5], "components": [
            {"type": "SpriteRenderer", "sprite": "art/sponge.svg", "sortingOrder": 10},
            {"type": "BoxCollider2D", "size": [1.4, 1.1]},
            {"type": "AudioSource"},
            {"type": "DropItem", "positionDefaultToUse": [3.5, -1.5]},
            {"type": "ClearAction1", "MyPaint": "Mud", "myType": 1, "RectPaint_Width": 110, "RectPaint_Height": 110,
             "Next": "Step2"}, )" +
           hintOf(1, R"(["Mud"])") + "]}",
       "Sponge",
       "Mud",
       {-1, 0.5f}},
      {"Tap",
       R"({"name": "Jar", "position": [3.5, -1.5], "components": [
            {"type": "SpriteRenderer", "sprite": "art/play3_treat_jar.svg", "sortingOrder": 10},
            {"type": "BoxCollider2D", "size": [1.2, 1.4]},
            {"type": "ActionObject", "Char": "Bone", "NextItem": "Step2"}, )" +
           hintOf(2, "[]") + "]}",
       "Jar", "Jar", kToolHome},
  };
}

class GhostHandTest : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    h.loadJson(std::string(R"({"objects": [)") + kCommon + GetParam().objects + "]}");
    h.step();
  }
  GhostHand& ghost() { return *h.path("Ghost")->get<GhostHand>(); }
  bool handShown() { return h.path("Ghost/Hand")->activeInScene(); }
  float pulseScale() { return h.path("HintPulse")->localScale().x; }
  int prompts() {
    int n = 0;
    for (auto& clip : h.playsOn("Ghost")) n += clip == "activate";
    return n;
  }
  // The point the ghost works with: the hand's fingertip, or the ghost tool's working point.
  Vec2 workingPoint() {
    auto* tool = h.path("Ghost/Tool");
    return (tool->activeInScene() ? tool : h.path("Ghost/Hand"))->worldPosition().xy();
  }
  bool overTarget(Vec2 p) {
    auto* t = h.path(GetParam().target);
    if (auto* c = t->get<eng::Collider2D>(); c && c->enabled() && c->containsPoint(p)) return true;
    auto* r = t->get<eng::SpriteRenderer>();
    return r && hints::covers(*r, p);
  }
  test::Harness h;
};

TEST_P(GhostHandTest, ThePulseAndThePromptComeAfterFourSecondsAndTheGhostAfterEight) {
  // Frame 1 has stepped: the clock started there.
  h.step(kPulseFrame - 2);
  EXPECT_EQ(prompts(), 0);
  EXPECT_FLOAT_EQ(pulseScale(), 1);
  h.step();  // the pulse's first frame
  EXPECT_EQ(prompts(), 1);
  h.step(15);
  EXPECT_GT(pulseScale(), 1.1f);
  // It grows where it stands, and its own transform is left alone.
  auto* hint = h.path("HintPulse/Hint");
  EXPECT_NEAR(hint->worldPosition().x, 1, 1e-5);
  EXPECT_NEAR(hint->worldPosition().y, 1.5f, 1e-5);
  EXPECT_EQ(hint->localScale(), (eng::Vec3{1, 1, 1}));
  h.step(kShowFrame - kPulseFrame - 16);
  EXPECT_FALSE(handShown());
  h.step();
  EXPECT_TRUE(handShown()) << "the first show starts at 8 s";
  // Over 30 s of idling the prompt is spoken once.
  h.step(22 * kFps);
  EXPECT_EQ(prompts(), 1);
}

TEST_P(GhostHandTest, TheGhostShowsTheActionAndEndsOverTheTargetWithoutMovingTheRealTool) {
  auto* real = h.path(GetParam().tool);
  const eng::Vec3 home = real->worldPosition();
  h.step(kShowFrame - 2);
  std::vector<Vec2> path;
  while (true) {
    h.step();
    if (!handShown()) break;
    path.push_back(workingPoint());
    EXPECT_EQ(real->worldPosition(), home);
  }
  ASSERT_GT(path.size(), 100u) << "a slow show, over a second and a half";
  const std::string name = GetParam().name;
  // It starts where the child must touch: at the tool, or beside the tapped object.
  if (name != "Tap") {
    EXPECT_NEAR(path.front().x, home.x, 1e-3) << name;
  }
  // Its last half second, as it fades, is over the target.
  for (size_t i = path.size() - 30; i < path.size(); ++i) EXPECT_TRUE(overTarget(path[i])) << name << " frame " << i;
  if (name == "Rub") {
    // The rub goes back and forth over the area for over two seconds, always on it.
    float left = 1e9f, right = -1e9f;
    for (size_t i = path.size() - 2 * kFps; i < path.size(); ++i) {
      EXPECT_TRUE(overTarget(path[i]));
      left = std::min(left, path[i].x);
      right = std::max(right, path[i].x);
    }
    EXPECT_GT(right - left, 0.5f);
  }
  // And it comes again 8 s after it started.
  h.step(static_cast<int>(GhostHand::kShowEvery * kFps) - static_cast<int>(path.size()) - 1);
  EXPECT_FALSE(handShown());
  h.step();
  EXPECT_TRUE(handShown());
}

TEST_P(GhostHandTest, ATouchPutsItAwayAtOnceAndStartsTheClockAgain) {
  h.step(kShowFrame + 30);
  ASSERT_TRUE(handShown());
  ASSERT_GT(pulseScale(), 1);
  h.press({-4, 2.5f});  // nothing there
  h.step();
  EXPECT_FALSE(handShown());
  EXPECT_FLOAT_EQ(pulseScale(), 1);
  h.step(40);  // held
  h.release();
  h.step();
  // The clock starts again at the release: 4 s to the pulse, 8 to the ghost.
  h.step(4 * kFps - 1);
  EXPECT_FLOAT_EQ(pulseScale(), 1);
  EXPECT_EQ(prompts(), 1);
  h.step();
  EXPECT_EQ(prompts(), 2) << "the prompt comes again after a new wait";
  h.step(4 * kFps - 1);
  EXPECT_FALSE(handShown());
  h.step();
  EXPECT_TRUE(handShown());
}

// Half a second into a show the ghost hand holds the ghost of the tool right over the real one (a tap's
// hand is on it a little later): a press there still goes to the real tool, and the ghost goes.
TEST_P(GhostHandTest, TheGhostTakesNoPressAndHidesNothing) {
  h.step(kShowFrame + (std::string(GetParam().name) == "Tap" ? 72 : 29));
  ASSERT_TRUE(handShown());
  EXPECT_LT(std::hypot(workingPoint().x - kToolHome.x, workingPoint().y - kToolHome.y), 0.3f);
  h.press(kToolHome);
  h.step();
  EXPECT_EQ(h.world.pressedObject(), h.path(GetParam().tool));
  EXPECT_FALSE(handShown());
  h.release();
  h.step();
}

TEST_P(GhostHandTest, NothingComesOnceTheStepIsDone) {
  h.press(kToolHome);
  h.step();
  h.moveTo(GetParam().finishAt);
  h.step(5);
  h.release();
  h.step();
  for (int i = 0; i < 30 * kFps; ++i) {
    h.step();
    ASSERT_FALSE(handShown()) << "frame " << i;
    ASSERT_FLOAT_EQ(pulseScale(), 1);
  }
  EXPECT_EQ(prompts(), 0);
  EXPECT_EQ(ghost().running(), nullptr);
}

TEST_P(GhostHandTest, APausedGameHoldsTheHelpWhereItIs) {
  h.step(kShowFrame + 40);
  const Vec2 at = workingPoint();
  const float scale = pulseScale();
  h.world.setTimeScale(0);
  h.press({-4, 2.5f});  // a tap on the quit dialog is not the child's answer to the help
  h.step();
  h.release();
  h.step(5 * kFps);
  EXPECT_TRUE(handShown());
  EXPECT_EQ(workingPoint(), at);
  EXPECT_FLOAT_EQ(pulseScale(), scale);
  h.world.setTimeScale(1);
  h.step(10);
  EXPECT_TRUE(handShown());
  EXPECT_NE(workingPoint(), at);
}

INSTANTIATE_TEST_SUITE_P(Actions, GhostHandTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Shows come every 8 s from the first, three to a round, then a longer rest.
TEST(GhostHandRounds, ThreeShowsThenALongerRest) {
  test::Harness h;
  h.loadJson(std::string(R"({"objects": [)") + kCommon + R"(
    {"name": "Jar", "components": [{"type": "BoxCollider2D"}, )" +
             hintOf(2, "[]") + "]}]}");
  std::vector<double> starts;
  bool was = false;
  for (int i = 0; i < 70 * kFps; ++i) {
    h.step();
    const bool now = h.path("Ghost/Hand")->activeInScene();
    if (now && !was) starts.push_back(h.world.time());
    was = now;
  }
  const double first = 1.0 / kFps;
  std::vector<double> want;
  for (double t : {8.0, 16.0, 24.0, 48.0, 56.0, 64.0}) want.push_back(first + t);
  ASSERT_EQ(starts.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(starts[i], want[i], 0.5 / kFps) << "show " << i;
}

TEST(GhostHandRounds, WithTheSoundOffThePromptIsNotSaid) {
  test::Harness h;
  h.prefs.setInt("IsSound", 1);
  h.loadJson(std::string(R"({"objects": [)") + kCommon + R"(
    {"name": "Jar", "components": [{"type": "BoxCollider2D"}, )" +
             hintOf(2, "[]") + "]}]}");
  h.step(kShowFrame + 30);
  EXPECT_TRUE(h.path("Ghost/Hand")->activeInScene());
  EXPECT_GT(h.path("HintPulse")->localScale().x, 1);
  EXPECT_TRUE(h.playsOn("Ghost").empty());
}

// Two steps wait at once when an earlier one stays live (a choice that can be made again): the help is
// for the newer one, and a step marked over by `until` gets none.
TEST(GhostHandSteps, TheNewestWaitingStepGetsTheHelp) {
  test::Harness h;
  h.loadJson(std::string(R"({"objects": [)") + kCommon + R"(
    {"name": "Hat", "active": false},
    {"name": "HatButton", "position": [3, 1], "components": [{"type": "CircleCollider2D"}, )" +
             hintOf(2, "[]", R"(, "until": "Hat")") + R"(]},
    {"name": "BallButton", "position": [3, -1], "components": [{"type": "CircleCollider2D", "enabled": false}, )" +
             hintOf(2, "[]") + "]}]}");
  h.step();
  auto* ghost = h.path("Ghost")->get<GhostHand>();
  EXPECT_EQ(&ghost->running()->gameObject(), h.path("HatButton"));
  h.step(10);
  h.path("BallButton")->get<eng::Collider2D>()->setEnabled(true);
  h.step();
  EXPECT_EQ(&ghost->running()->gameObject(), h.path("BallButton"));
  h.path("BallButton")->get<eng::Collider2D>()->setEnabled(false);
  h.step();
  EXPECT_EQ(&ghost->running()->gameObject(), h.path("HatButton"));
  h.path("Hat")->setActive(true);
  h.step();
  EXPECT_EQ(ghost->running(), nullptr);
}

// A folded bib is tapped open first (its DropItem is off until then), then dragged: the help says so in
// turn, through the real components.
TEST(GhostHandSteps, ATapThatReadiesTheDragComesFirst) {
  test::Harness h;
  h.loadJson(std::string(R"({"objects": [)") + kCommon + R"(
    {"name": "Spot", "position": [-2, 0], "components": [{"type": "BoxCollider2D", "size": [1.5, 1.5]}]},
    {"name": "Bib", "position": [3, -1], "components": [
      {"type": "SpriteRenderer", "sprite": "art/play5_bib_folded.svg"},
      {"type": "BoxCollider2D", "size": [1.4, 1.25]},
      {"type": "Pick", "imgDone": "art/play5_bib.svg"},
      {"type": "DropItem", "enabled": false, "positionDefaultToUse": [3, -1]},
      )" + hintOf(2, "[]") +
             ", " + hintOf(0, R"(["Spot"])") + "]}]}");
  h.step();
  auto* ghost = h.path("Ghost")->get<GhostHand>();
  ASSERT_NE(ghost->running(), nullptr);
  EXPECT_EQ(ghost->running()->action, StepHint::Action::Tap);
  h.tap({3, -1});
  h.step();
  ASSERT_NE(ghost->running(), nullptr);
  EXPECT_EQ(ghost->running()->action, StepHint::Action::Drag);
}

}  // namespace
