// The terms popups and the privacy manager, reached by name from their buttons.
#include "app/TermOfUse.h"

#include <gtest/gtest.h>

#include "app/PrivacyManager.h"
#include "app/SceneFiles.h"
#include "support/Harness.h"

namespace {

// The popup is driven through sendMessage, by method name, without a tap. HomeLoading is written
// as a camera-only scene first, so PressOK has a scene to go to.
struct TermOfUseTest : ::testing::Test {
  void SetUp() override {
    files.emptyScene("HomeLoading");
    h.loadJson(R"({"objects": [{"name": "TermOfUse1", "components": [{"type": "TermOfUse", "lumo": 0}]}]})");
    popup = h.find("TermOfUse1");
  }
  test::Harness h;
  // Must follow h: it keeps a reference to h, and its destructor, which runs before h's, restores
  // the world's assets.
  test::SceneFiles files{h};
  eng::GameObject* popup = nullptr;
};

TEST_F(TermOfUseTest, OpenLinkHomeAsksForThePrivacyPageOnTheMakersHost) {
  EXPECT_TRUE(popup->sendMessage("OpenLinkHome"));
  EXPECT_EQ(h.device.openedLinks(), (std::vector<std::string>{"https://www.tobbelwick.com/PrivacyPolicy.php"}));
}

TEST_F(TermOfUseTest, PressOKLoadsHomeLoading) {
  popup->sendMessage("PressOK");
  // The scene change is looked for only after a frame has run.
  h.step();
  EXPECT_EQ(h.world.sceneName(), "HomeLoading");
}

TEST_F(TermOfUseTest, ClosePopupHidesItAndDestroyPopupRemovesIt) {
  popup->sendMessage("ClosePopup");
  EXPECT_FALSE(popup->activeSelf());
  popup->setActive(true);  // the scene may show it again
  // The reference turns false once the object is gone, whereas the raw popup pointer would dangle
  // after the step.
  eng::Ref<eng::GameObject> ref(popup);
  popup->sendMessage("DestroyPopup");
  h.step();
  EXPECT_FALSE(ref);
}

// The enumeration has one value: any other is an authoring error, caught at load.
TEST_F(TermOfUseTest, AnotherLumoValueIsALoadError) {
  auto errors = h.tryLoadJson(R"({"objects": [{"name": "T", "components": [{"type": "TermOfUse", "lumo": 1}]}]})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("TermOfUse.lumo"), std::string::npos) << errors[0];
  // The failed load leaves no object T behind.
  EXPECT_EQ(h.find("T"), nullptr);
}

// The buttons stand on a screen layer, placed in layer pixels (100 a world unit).
const char* kPrivacy = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Manager", "components": [{"type": "PrivacyManager", "popPrivacy": "Pop", "framePrivacy": "Frame"}]},
  {"name": "Pop", "active": false}, {"name": "Frame", "active": false},
  {"name": "Layer", "components": [{"type": "Canvas"}], "children": [
    {"name": "Open", "position": [-200, 0], "components": [{"type": "UIImage"},
      {"type": "UIButton", "target": "Manager", "method": "TriggerButtons", "argument": 0}]},
    {"name": "Ok", "position": [0, 0], "components": [{"type": "UIImage"},
      {"type": "UIButton", "target": "Manager", "method": "TriggerButtons", "argument": 1}]},
    {"name": "Close", "position": [200, 0], "components": [{"type": "UIImage"},
      {"type": "UIButton", "target": "Manager", "method": "TriggerButtons", "argument": 2}]}]}
]})";

// Preferences belong to the harness, not to the scene, so a key written after one load() is still
// there after the next. That is how a test plays a second visit.
struct PrivacyManagerTest : ::testing::Test {
  void load() {
    h.loadJson(kPrivacy);
    h.step();
  }
  bool shown(const char* name) { return h.path(name)->activeSelf(); }
  test::Harness h;
};

TEST_F(PrivacyManagerTest, TheNoticeShowsUntilAcknowledgedOnceAndStaysHiddenAfterwards) {
  load();
  EXPECT_TRUE(shown("Frame"));
  // With no key stored yet, the logged value is 0.
  EXPECT_TRUE(h.logged("PrivacyFrame: 0"));
  h.tap({0, 0});  // the screen-layer button with 1
  EXPECT_FALSE(shown("Frame"));
  EXPECT_EQ(h.prefs.getInt("PrivacyFrame"), 1);
  load();  // the next visit
  EXPECT_FALSE(shown("Frame"));
  EXPECT_TRUE(h.logged("PrivacyFrame: 1"));
}

TEST_F(PrivacyManagerTest, ZeroAndTwoShowAndHideThePopupWithoutTouchingTheKey) {
  load();
  // Layer x -200 at 100 pixels a unit is world x -2: the Open button, argument 0. Close stands at
  // 200, so it is tapped at 2 and sends argument 2.
  h.tap({-2, 0});
  EXPECT_TRUE(shown("Pop"));
  h.tap({2, 0});
  EXPECT_FALSE(shown("Pop"));
  EXPECT_FALSE(h.prefs.hasKey("PrivacyFrame"));
  // Opening and closing the popup does not count as acknowledging the notice, so the frame stays
  // up.
  EXPECT_TRUE(shown("Frame"));
}

TEST_F(PrivacyManagerTest, OtherArgumentsChangeNothing) {
  load();
  auto* manager = h.path("Manager")->get<PrivacyManager>();
  // No button sends these, so the method is called directly, with the values just outside 0 to 2
  // on both sides and one far above.
  for (int but : {3, -1, 100}) manager->TriggerButtons(but);
  EXPECT_FALSE(shown("Pop"));
  EXPECT_TRUE(shown("Frame"));
  EXPECT_FALSE(h.prefs.hasKey("PrivacyFrame"));
}

}  // namespace
