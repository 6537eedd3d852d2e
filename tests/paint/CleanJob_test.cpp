#include "play/paint/CleanJob.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "play/drag/DropItem.h"
#include "support/Harness.h"

namespace {

// Stands in for "BGScreen": the cleaning tools reach it by name only.
class CleanSoundProbe : public eng::Component {
 public:
  void PlayAudioFinishAction() { eng::Log::line("BGScreen finish"); }
};

}  // namespace

ENG_COMPONENT(CleanSoundProbe) { b.method("PlayAudioFinishAction", &CleanSoundProbe::PlayAudioFinishAction); }

namespace {

constexpr float kSixtieth = 1.0f / 60.0f;
constexpr float kPhysicsFrame = 0.02f;
const eng::Vec3 kHome{-4, 2, 0};
const eng::Vec3 kDirt{2, 0, 0};
const eng::Vec3 kBubble{-2, 0, 0};
const eng::Vec3 kOther{0, -2, 0};

// One tool whose scrubbing part carries both a CleanJob (for "Dirt") and a ClearBubble (for the
// bubble), so the counts of both share one table.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "BGScreen", "components": [{"type": "CleanSoundProbe"}]},
  {"name": "Group", "components": [{"type": "TweenManager", "posNew": [0, 10]}], "children": [
    {"name": "Tool", "position": [-4, 2], "components": [
      {"type": "SpriteRenderer", "sortingOrder": 5},
      {"type": "BoxCollider2D", "size": [0.6, 0.6]},
      {"type": "DropItem", "positionDefaultToUse": [-4, 2], "Help1": "Group/Hint"}],
     "children": [{"name": "Part", "components": [
      {"type": "BoxCollider2D", "size": [0.4, 0.4]},
      {"type": "CleanJob", "parent": "Group/Tool", "Target": "Dirt", "eff": "drag_effect.json",
       "CurrentGR": "Group", "NextGr": "NextGroup"},
      {"type": "ClearBubble", "Parent": "Group/Tool", "NextItem": "Step", "TransformEff": "Group/Tool"}]}]},
    {"name": "Hint"}]},
  {"name": "NextGroup", "active": false},
  {"name": "Step", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]},
  {"name": "Dirt", "position": [2, 0], "components": [
    {"type": "SpriteRenderer", "color": [0.5, 0.4, 0.3, 1]}, {"type": "BoxCollider2D"}]},
  {"name": "Soap", "tag": "Soap", "position": [-2, 0], "components": [
    {"type": "SoapDestroy"}, {"type": "CircleCollider2D", "radius": 0.3}]},
  {"name": "Other", "position": [0, -2], "components": [
    {"type": "SpriteRenderer", "color": [0.2, 0.3, 0.4, 1]}, {"type": "BoxCollider2D"}]}
]})";

struct CleanJobTest : ::testing::Test {
  test::Harness h;
  eng::GameObject* tool = nullptr;

  void SetUp() override {
    h.loadJson(kScene);
    tool = h.path("Group/Tool");
  }
  float dirtAlpha() { return h.path("Dirt")->get<eng::SpriteRenderer>()->color.a; }
  int effects() {
    int n = 0;
    h.world.forEachObject([&](eng::GameObject& o) { n += o.name() == "DragEffect"; });
    return n;
  }
  /// Frames of `dt` until the object at `path` is gone; -1 when it outlives `maxFrames`.
  int framesUntilGone(const std::string& path, float dt, int maxFrames = 400) {
    for (int f = 1; f <= maxFrames; ++f) {
      h.step(1, dt);
      if (!h.path(path)) return f;
    }
    return -1;
  }
};

// Alpha and scale are 32-bit floats, lowered once per physics step of contact (dirt) or once per
// frame with a touch (bubble): the counts below are where they first reach their limit.
struct CountCase {
  const char* name;
  const char* object;
  eng::Vec3 at;
  float dt;
  int frame;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CleaningCounts : public CleanJobTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CleaningCounts, TheObjectGoesInTheFrameOfItsLastStep) {
  const CountCase& c = GetParam();
  tool->setWorldPosition(c.at);
  EXPECT_EQ(framesUntilGone(c.object, c.dt), c.frame);
}

INSTANTIATE_TEST_SUITE_P(CleanJob, CleaningCounts,
                         ::testing::Values(
                             // One physics step a frame: the 141st step of contact.
                             CountCase{"DirtAtPhysicsFrames", "Dirt", kDirt, kPhysicsFrame, 141},
                             // 50 steps a second: step 141 is due at 2.82 s, in frame 170.
                             CountCase{"DirtAtSixtieths", "Dirt", kDirt, kSixtieth, 170},
                             // 27 touched frames: x reaches 0.595.
                             CountCase{"BubbleAtPhysicsFrames", "Soap", kBubble, kPhysicsFrame, 27},
                             // Every sixth frame has no step and shrinks nothing: the 27th step comes in frame 33.
                             CountCase{"BubbleAtSixtieths", "Soap", kBubble, kSixtieth, 33}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanJobTest, DraggedOntoTheDirtItFadesItThenSendsTheToolHomeAndChangesTheGroup) {
  h.step();
  h.press({kHome.x, kHome.y});
  h.step();
  h.moveTo({kDirt.x, kDirt.y});
  int frame = 0;
  while (h.path("Dirt") && frame < 300) {
    h.step();
    ++frame;
    if (frame == 60) {
      // Partly faded; only the alpha changes.
      eng::Color c = h.path("Dirt")->get<eng::SpriteRenderer>()->color;
      EXPECT_LT(c.a, 1.0f);
      EXPECT_GT(c.a, 0.3f);
      EXPECT_EQ(c.r, 0.5f);
      EXPECT_EQ(c.g, 0.4f);
      EXPECT_EQ(c.b, 0.3f);
    }
  }
  ASSERT_EQ(h.path("Dirt"), nullptr);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  auto* drop = tool->get<DropItem>();
  EXPECT_FALSE(drop->isMoving());  // the finger is still down
  EXPECT_TRUE(h.world.input().down);
  EXPECT_FALSE(tool->get<eng::Collider2D>()->enabled());
  EXPECT_EQ(effects(), 1);
  h.world.forEachObject([&](eng::GameObject& o) {
    if (o.name() == "DragEffect") {
      EXPECT_EQ(o.worldPosition(), (eng::Vec3{0, 0, 0}));  // where the template stands
    }
  });

  // Home in a second with its collider left off; the group changes 1.1 s after the dirt went.
  h.step(60);
  EXPECT_EQ(tool->worldPosition(), kHome);
  EXPECT_FALSE(tool->get<eng::Collider2D>()->enabled());
  h.step(5);
  EXPECT_FALSE(h.path("NextGroup")->activeSelf());
  EXPECT_NE(h.path("Group/Tool/Part"), nullptr);
  h.step();
  EXPECT_TRUE(h.path("NextGroup")->activeSelf());
  EXPECT_EQ(h.path("Group/Tool/Part"), nullptr);
  EXPECT_NE(h.path("Group"), nullptr);  // it slides away first
  h.step(60);
  EXPECT_EQ(h.path("Group"), nullptr);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
}

TEST_F(CleanJobTest, TakingTheToolAwayKeepsTheFadeAndTouchingAgainGoesOnFromThere) {
  tool->setWorldPosition(kDirt);
  h.step(100, kPhysicsFrame);
  float expected = 1.0f;
  for (int i = 0; i < 100; ++i) expected -= 0.005f;
  EXPECT_EQ(dirtAlpha(), expected);

  tool->setWorldPosition(kHome);
  h.step(30, kPhysicsFrame);
  EXPECT_EQ(dirtAlpha(), expected);

  tool->setWorldPosition(kDirt);
  EXPECT_EQ(framesUntilGone("Dirt", kPhysicsFrame), 41);
}

TEST_F(CleanJobTest, OtherCollidersChangeNothing) {
  tool->setWorldPosition(kOther);
  h.step(200, kPhysicsFrame);
  EXPECT_EQ(h.path("Other")->get<eng::SpriteRenderer>()->color, (eng::Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_EQ(dirtAlpha(), 1.0f);
  EXPECT_EQ(h.logCount("BGScreen finish"), 0);
  EXPECT_EQ(effects(), 0);
  EXPECT_FALSE(h.path("NextGroup")->activeSelf());
}

TEST_F(CleanJobTest, ALongFrameHoldingTheLastStepAndMoreCompletesOnce) {
  tool->setWorldPosition(kDirt);
  // Five steps a frame: steps 141 to 145 fall in frame 29, after the dirt is gone at the first.
  EXPECT_EQ(framesUntilGone("Dirt", 0.1f), 29);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  EXPECT_EQ(effects(), 1);
  h.run(1.2f);
  EXPECT_TRUE(h.path("NextGroup")->activeSelf());
  EXPECT_EQ(h.path("Group/Tool/Part"), nullptr);
  EXPECT_EQ(h.logCount("BGScreen finish"), 1);
  EXPECT_EQ(effects(), 1);
  EXPECT_FALSE(h.logged("CleanJob Group/Tool/Part: NextGr is unset"));
}

TEST_F(CleanJobTest, AGroupChangeWithoutTweenManagerOrNextGroupIsReportedNotFatal) {
  auto* job = h.path("Group/Tool/Part")->get<CleanJob>();
  job->CurrentGR = eng::Ref<eng::GameObject>(h.find("Other"));
  job->NextGr.reset();
  job->Finish();
  h.step();
  EXPECT_TRUE(h.logged("CleanJob Group/Tool/Part: CurrentGR has no TweenManager"));
  EXPECT_TRUE(h.logged("CleanJob Group/Tool/Part: NextGr is unset"));
  EXPECT_EQ(h.path("Group/Tool/Part"), nullptr);
}

}  // namespace
