/*
 * Plays a rub step as a finger would, pressing a tool, dragging it over a picture and letting go,
 * and checks the coverage, the sound, the water object and what opens once the picture is done.
 * The scene comes from JSON, with type 0 painting the target picture in and type 1 clearing the
 * picture away. Two strokes, left and right of the centre, together cover the whole picture, so
 * the first must leave the step open and the second must end it. Calls made by name end up as log
 * lines, which the tests look for.
 */
#include "play/paint/ClearAction1.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/Harness.h"

namespace {

// Stands in for the sound players on "BG" and "BGScreen": the rub step reaches them by name only.
class RubSoundProbe : public eng::Component {
 public:
  void PlayAudioClick() { eng::Log::line(gameObject().name() + " click"); }
  void PlayAudioFinishAction() { eng::Log::line(gameObject().name() + " finish"); }
};

}  // namespace

// The strings must match the type name in the scene JSON and the method names that the step calls;
// without the registration neither lookup could find the probe.
ENG_COMPONENT(RubSoundProbe) {
  b.method("PlayAudioClick", &RubSoundProbe::PlayAudioClick)
      .method("PlayAudioFinishAction", &RubSoundProbe::PlayAudioFinishAction);
}

namespace {

// paint_square.svg is 40 × 30 pixels, all counted. A 26-pixel brush 0.105 units left of the centre
// covers columns 0..22 (57.5 % of the picture); 0.105 right of it, columns 17..39.
constexpr eng::Vec2 kHome{3, 0};
constexpr eng::Vec2 kLeft{-0.105f, 0};
constexpr eng::Vec2 kRight{0.105f, 0};

std::string scene(int myType, bool clearAwake, bool finishGr) {
  std::string s = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "BG", "components": [{"type": "RubSoundProbe"}]},
    {"name": "BGScreen", "components": [{"type": "RubSoundProbe"}]},
    {"name": "Picture", "components": [
      {"type": "SpriteRenderer", "sprite": "paint_square.svg"},
      {"type": "Paint", "ClearAwake": CLEARAWAKE}]},
    {"name": "Tool", "position": [3, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "AudioSource"},
      {"type": "DropItem", "positionDefaultToUse": [3, 0]},
      {"type": "ClearAction1", "MyPaint": "Picture", "PositionBegin": "Tool/Tip", "Next": "Step2",
       "RectPaint_Width": 26, "RectPaint_Height": 31, "myType": MYTYPE, "TargetTexture": "paint_square.svg",
       "FinishGr": FINISHGR, "effWater": "Water", "CurrentGR": "Group1", "NextGr": "Group2",
       "audioeff": "sounds/scrub.wav", "IsLoopSound": true}],
     "children": [{"name": "Tip"}]},
    {"name": "Water", "active": false},
    {"name": "Step2", "components": [{"type": "ActiveToPlay", "Help": "Step2/Hint"}],
     "children": [{"name": "Hint", "active": false}]},
    {"name": "Group1", "components": [{"type": "TweenManager", "posNew": [0, 10]}]},
    {"name": "Group2", "active": false}
  ]})";
  // Replaces the first match alone, and the search is case-sensitive: MYTYPE is found past the
  // property name myType. A key absent from the text would make replace throw std::out_of_range.
  auto put = [&](const std::string& key, const std::string& v) { s.replace(s.find(key), key.size(), v); };
  put("CLEARAWAKE", clearAwake ? "true" : "false");
  put("MYTYPE", std::to_string(myType));
  put("FINISHGR", finishGr ? "true" : "false");
  return s;
}

class ClearAction1Test : public ::testing::Test {
 protected:
  test::Harness h;
  ClearAction1* step = nullptr;
  Paint* paint = nullptr;
  eng::AudioSource* source = nullptr;

  // The pointers are looked up here because they belong to the scene just loaded. With clearAwake
  // the picture has to be empty by the end of the frame run last, which the Draw test relies on.
  void load(int myType, bool clearAwake, bool finishGr = false) {
    h.loadJson(scene(myType, clearAwake, finishGr));
    step = h.find("Tool")->get<ClearAction1>();
    paint = h.find("Picture")->get<Paint>();
    source = h.find("Tool")->get<eng::AudioSource>();
    h.step();
  }
  // Picks the tool up at home and rubs with it at `at`: after this the brush has made one pass there.
  void rubAt(eng::Vec2 at) {
    h.press(kHome);
    h.step();
    h.moveTo(at);
    // Two frames are needed: the tool reaches the new place in the first, and the brush pass there
    // comes in the second.
    h.step(2);
  }
  void letGo() {
    h.release();
    h.step();
  }
  // Hint is authored inactive and find does not return inactive objects, so a result means Step2
  // has been activated and has shown its Help.
  bool nextActivated() { return h.find("Hint") != nullptr; }
};

TEST_F(ClearAction1Test, DrawCompletesInTheFrameThePictureIsPaintedInAndActivatesNextAtOnce) {
  load(0, true);
  EXPECT_EQ(paint->CheckPixel(), 0.0f);

  rubAt(kLeft);
  EXPECT_TRUE(step->checking());
  EXPECT_EQ(paint->myType, Paint::PaintType::Draw);
  EXPECT_EQ(paint->targetBegin(), h.path("Tool/Tip"));
  EXPECT_EQ(paint->RectPaint_Width, 26);
  EXPECT_EQ(paint->RectPaint_Height, 31);
  EXPECT_TRUE(h.logged("BG click"));
  EXPECT_NE(h.find("Water"), nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);

  // Letting go logs the coverage, idles the brush and keeps the picture.
  letGo();
  // The left pass painted columns 0 to 22, which is 23 of 40, so 57.5 %. The brush height of 31
  // halves to 15 around row 15 and so spans all 30 rows.
  EXPECT_TRUE(h.logged("57.5"));
  EXPECT_FALSE(step->checking());
  EXPECT_EQ(paint->myType, Paint::PaintType::Default);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(h.find("Water"), nullptr);
  h.run(1.5f);  // the tool glides home and can be picked up again
  EXPECT_FLOAT_EQ(paint->CheckPixel(), 57.5f);
  EXPECT_FALSE(nextActivated());

  // The second stroke continues from there and completes in its first pass.
  h.press(kHome);
  h.step();
  h.moveTo(kRight);
  h.step();
  EXPECT_LT(paint->CheckPixel(), 99.5f);
  EXPECT_FALSE(nextActivated());
  h.step();
  // Columns 17 to 39 join 0 to 22; the overlap 17 to 22 counts once, giving 40 of 40.
  EXPECT_FLOAT_EQ(paint->CheckPixel(), 100.0f);
  EXPECT_TRUE(nextActivated());
  EXPECT_FALSE(step->checking());
  EXPECT_TRUE(h.logged("BGScreen finish"));
  EXPECT_FALSE(h.find("Tool")->get<eng::Collider2D>()->enabled());
  // Sound, water and brush mode stay until the child lets go.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NE(h.find("Water"), nullptr);
  EXPECT_EQ(paint->myType, Paint::PaintType::Draw);
  // The pointer is still down: going home does not wait for the release.
  h.run(1.1f);
  EXPECT_EQ(h.find("Tool")->worldPosition(), (eng::Vec3{kHome.x, kHome.y, 0}));
  letGo();
  EXPECT_TRUE(h.logged("100"));
  EXPECT_EQ(paint->myType, Paint::PaintType::Default);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(h.find("Water"), nullptr);
}

struct ClearCase {
  const char* name;
  bool finishGr;
  bool soundOff;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearCompletion : public ClearAction1Test, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearCompletion, WipesTheRestAndEndsTheActivityAfterASecondAndATenth) {
  const ClearCase& c = GetParam();
  // The stored value is inverted: 1 silences the sound and 0 lets it play.
  h.prefs.setInt("IsSound", c.soundOff ? 1 : 0);
  load(1, false, c.finishGr);
  rubAt(kLeft);
  EXPECT_EQ(paint->myType, Paint::PaintType::Clear);
  EXPECT_EQ(source->isPlaying(), !c.soundOff);
  EXPECT_EQ(h.playsOn("Tool").size(), c.soundOff ? 0u : 1u);
  letGo();
  // Clearing 23 of 40 columns leaves 17, so 42.5 % of the picture remains.
  EXPECT_TRUE(h.logged("42.5"));
  h.run(1.5f);

  h.press(kHome);
  h.step();
  h.moveTo(kRight);
  h.step();
  EXPECT_TRUE(step->checking());
  h.step();
  // Completed in this frame: the rest is wiped, sound and water end, the tool goes home.
  EXPECT_FALSE(step->checking());
  for (auto& px : paint->pictureTexture()->data()) ASSERT_EQ(px.a, 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(h.find("Water"), nullptr);
  EXPECT_TRUE(h.logged("BGScreen finish"));
  EXPECT_FALSE(h.find("Tool")->get<eng::Collider2D>()->enabled());
  EXPECT_EQ(paint->myType, Paint::PaintType::Clear);

  // At 60 frames a second 64 frames last 1.067 s, just short of the delay; two more make 66, or
  // 1.1 s.
  h.step(64);
  EXPECT_FALSE(nextActivated());
  EXPECT_EQ(h.find("Group2"), nullptr);
  h.step(2);  // 1.1 s after completion
  // finishGr selects one outcome: false activates Next, true brings up Group2 in place of Group1.
  EXPECT_EQ(nextActivated(), !c.finishGr);
  EXPECT_EQ(h.find("Group2") != nullptr, c.finishGr);
  h.run(1.1f);
  EXPECT_EQ(h.find("Group1") == nullptr, c.finishGr);
}

INSTANTIATE_TEST_SUITE_P(ClearAction1, ClearCompletion,
                         ::testing::Values(ClearCase{"NextStep", false, false},
                                           ClearCase{"NextGroupSoundOff", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press that must not start a stroke, with what it may still cause. A disabled step still lets
// the click sound through, while a pause holds that back too.
struct IgnoredPress {
  const char* name;
  bool paused;
  bool disabled;
  bool clicks;
  bool logsCoverage;  // a release is not held back by the pause
};
void PrintTo(const IgnoredPress& c, std::ostream* os) { *os << c.name; }

class PressIgnored : public ClearAction1Test, public ::testing::WithParamInterface<IgnoredPress> {};

TEST_P(PressIgnored, StartsNoStrokeButTheReleaseStillStopsTheSound) {
  const IgnoredPress& c = GetParam();
  load(1, false);
  step->setEnabled(!c.disabled);
  // No stroke starts the sound here, so it is started by hand; otherwise the check after the
  // release would pass with nothing to stop.
  source->clip = step->audioeff;
  source->loop = true;
  source->play();
  if (c.paused) h.world.setTimeScale(0);
  h.press(kHome);
  h.step();
  EXPECT_EQ(h.logged("BG click"), c.clicks);
  EXPECT_FALSE(step->checking());
  EXPECT_EQ(paint->myType, Paint::PaintType::Default);
  EXPECT_EQ(h.find("Water"), nullptr);
  h.release();
  h.step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(h.logCount("100"), c.logsCoverage ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ClearAction1, PressIgnored,
                         ::testing::Values(IgnoredPress{"Paused", true, false, false, true},
                                           IgnoredPress{"Disabled", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Calls the group end directly, with Step2 as a group that lacks a TweenManager and no group to
// follow. Both gaps are logged, and Next is not opened in their place.
TEST_F(ClearAction1Test, AGroupEndWithoutTweenManagerOrNextGroupIsReportedNotFatal) {
  load(1, false, true);
  step->CurrentGR = eng::Ref<eng::GameObject>(h.find("Step2"));
  step->NextGr.reset();
  step->CheckFinishMyGr();
  EXPECT_TRUE(h.logged("ClearAction1 Tool: CurrentGR has no TweenManager"));
  EXPECT_TRUE(h.logged("ClearAction1 Tool: NextGr is unset"));
  EXPECT_FALSE(nextActivated());
}

}  // namespace
