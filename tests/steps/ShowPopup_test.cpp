#include "play/steps/ShowPopup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/Harness.h"

using namespace eng;

namespace {

struct Case {
  bool second;  // a second narration
  bool next;    // a NextItem to hand over to
  bool sound;   // "IsSound" 0
  double closesAt;
  std::vector<std::string> clips;
};

// time 1.0 and time2 0.8; the first clip (praise3, 0.9 s) is cut off when a 0.3 s wait is the only one.
std::string scene(const Case& c) {
  return std::string(R"({"objects": [
    {"name": "Popup", "scale": [0.1, 0.1, 1], "components": [
      {"type": "AudioSource"},
      {"type": "ShowPopup", "audio_popup": "sounds/praise3.wav", "audio_popup2": )") +
         (c.second ? R"("sounds/praise1.wav")" : "null") + R"(, "time": 1.0, "time2": 0.8,
       "NextItem": )" + (c.next ? R"("Step")" : "null") + R"(, "Panel": "Popup/Panel"}],
     "children": [{"name": "Panel", "active": false}]},
    {"name": "Step", "active": false, "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
  ]})";
}

class ShowPopupTest : public ::testing::TestWithParam<Case> {
 protected:
  /// Game time since the popup began, once `done` holds.
  template <class F>
  double when(F done, float within) {
    EXPECT_TRUE(h.runUntil(done, within));
    return h.world.time() - began;
  }
  GameObject* popup() { return h.find("Popup"); }
  bool panelShown() { return popup() && h.path("Popup/Panel")->activeSelf(); }
  test::Harness h;
  double began = 0;
};

TEST_P(ShowPopupTest, OpensNarratesClosesAndHandsOver) {
  const Case& c = GetParam();
  if (!c.sound) h.prefs.setInt("IsSound", 1);
  h.loadJson(scene(c));
  h.step();
  began = h.world.time();  // it began in this first frame

  EXPECT_NEAR(when([&] { return panelShown(); }, 1), 0.2, 0.025);
  EXPECT_NEAR(when([&] { return popup()->localScale() == Vec3{0.9f, 0.9f, 1}; }, 1), 0.6, 0.025);
  if (c.sound) {
    EXPECT_EQ(h.playsOn("Popup"), std::vector<std::string>{"praise3"});
    EXPECT_TRUE(popup()->get<AudioSource>()->isPlaying());
  }
  EXPECT_NEAR(when([&] { return !panelShown(); }, 4), c.closesAt, 0.025);
  EXPECT_EQ(h.playsOn("Popup"), c.clips);
  EXPECT_FALSE(popup()->get<AudioSource>()->isPlaying());  // cut off or over, never going on under the close

  GameObject* step = h.path("Step");
  EXPECT_NEAR(when([&] { return h.find("Popup") == nullptr; }, 2), c.closesAt + 1.0, 0.03);
  EXPECT_EQ(step->activeSelf(), c.next);
  EXPECT_EQ(step->get<Collider2D>()->enabled(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowPopupTest,
    ::testing::Values(Case{true, true, true, 2.4, {"praise3", "praise1"}},
                      Case{false, true, true, 1.6, {"praise3"}},
                      Case{true, false, true, 2.4, {"praise3", "praise1"}},
                      Case{false, false, true, 1.6, {"praise3"}},
                      // With sound off it waits just as long, silently.
                      Case{true, true, false, 2.4, {}}));

TEST(ShowPopup, ANarrationLongerThanItsWaitIsCutOff) {
  test::Harness h;
  h.loadJson(R"({"objects": [{"name": "Popup", "components": [{"type": "AudioSource"},
    {"type": "ShowPopup", "audio_popup": "sounds/jingle_start.wav", "time": 0.3, "time2": 9}]}]})");
  h.run(0.75f);
  ASSERT_EQ(h.playsOn("Popup"), std::vector<std::string>{"jingle_start"});
  EXPECT_TRUE(h.find("Popup")->get<AudioSource>()->isPlaying());
  h.run(0.2f);
  EXPECT_FALSE(h.find("Popup")->get<AudioSource>()->isPlaying());
  EXPECT_LT(h.find("Popup")->localScale().x, 0.9f);
}

}  // namespace
