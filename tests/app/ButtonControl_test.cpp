/*
 * Builds a one-button menu scene as JSON text, taps or presses the button through the harness and
 * compares what the game did with an expected row. The text comes from one helper and goes through
 * the fixture, which loads it and runs a frame so that the button is ready before input arrives.
 * What is observed lies outside the button: the current scene, the preferences, opened links, time
 * scale, quit request, log and click sounds. The ads manager keeps static state, so the fixture
 * resets it around each test.
 */
#include "app/ButtonControl.h"

#include <gtest/gtest.h>

#include <map>

#include "ads/MyAdsManager.h"
#include "app/SceneFiles.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// The keys inspected after an action. One that a row leaves out of its map must not exist at all,
// so an unwanted write shows up here as well as a wrong value.
const char* kKeys[] = {"Scene",        "UnlockLevel1", "UnlockLevel2", "UnlockLevel3",
                       "UnlockLevel4", "UnlockLevel5", "UnlockLevel6", "UnlockLevel7"};

// The callback is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
// Without the dialog flag the button's reference is null, though the Dialog object is still in the
// scene; without BG, the object whose clip is the click sound is absent.
std::string menu(const std::string& callback, bool withDialog, bool withBG = true) {
  std::string bg = withBG ? R"({"name": "BG", "components": [{"type": "Sound", "audioClick": "BG/Click"}],
      "children": [{"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]},)"
                          : "";
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},)" +
         bg + R"(
    {"name": "Button", "components": [{"type": "BoxCollider2D", "size": [2, 1]},
      {"type": "ButtonControl", "MethodCallback": ")" +
         callback + R"(", "DialogExit": )" + (withDialog ? "\"Dialog\"" : "null") + R"(}]},
    {"name": "Dialog"}
  ]})";
}

// Registers empty scenes under the names that the tested actions open, so a tap can really change
// scene and the test can read the new name.
struct ButtonControlTest : ::testing::Test {
  void SetUp() override {
    MyAdsManager::resetForTests();
    for (const char* s : {"Home", "Loading", "Play3", "Play4", "Intro"}) files.emptyScene(s);
  }
  void TearDown() override { MyAdsManager::resetForTests(); }
  void load(const std::string& callback, bool withDialog = false, bool withBG = true) {
    h.loadJson(menu(callback, withDialog, withBG), "Menu");
    h.step();
  }
  test::Harness h;
  // Must follow the harness member: members are constructed in declaration order and this one is
  // built from it.
  test::SceneFiles files{h};
};

struct ActionCase {
  const char* action;
  bool dialog;
  const char* scene;  // the scene afterwards
  std::map<std::string, int> keys;
  const char* link;  // "" for none
  float timeScale;   // afterwards; the game runs at 0.5 before the tap
  bool quit;
};

struct ActionTest : ButtonControlTest, ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, TapRunsTheAction) {
  const ActionCase& c = GetParam();
  load(c.action, c.dialog);
  h.world.setTimeScale(0.5f);
  h.tap({0.5f, 0.2f});
  EXPECT_EQ(h.world.sceneName(), c.scene);
  for (const char* key : kKeys) {
    auto it = c.keys.find(key);
    if (it == c.keys.end()) {
      EXPECT_FALSE(h.prefs.hasKey(key)) << key;
    } else {
      EXPECT_EQ(h.prefs.getInt(key), it->second) << key;
    }
  }
  std::vector<std::string> links;
  // An empty link leaves the expected list empty, so the comparison also fails if an action opens
  // a link it should not, or opens one twice.
  if (*c.link) links.push_back(c.link);
  EXPECT_EQ(h.device.openedLinks(), links);
  EXPECT_FLOAT_EQ(h.world.timeScale(), c.timeScale);
  EXPECT_EQ(h.device.quitRequested(), c.quit);
  // Rows without a dialog reference skip this check. The HideBanner row has one, which shows that
  // an unrelated action leaves the dialog open.
  if (c.dialog) {
    EXPECT_EQ(h.path("Dialog")->activeSelf(), std::string(c.action) != "CloseDialogExit");
  }
  EXPECT_EQ(h.playsOn("Click").size(), 1u);
  EXPECT_FALSE(h.logged(std::string("SendMessage ") + c.action + " has no receiver!"));
}

const char* kStore = "market://search?q=pub:Tobbelwick";

// PlayGame4 differs from its neighbours: it writes Scene but no unlock key, and the test then
// insists that UnlockLevel4 is absent. CloseDialogExit appears twice, with and without a dialog,
// and resets time only with one. Because of such repeats the index goes into the test name, which
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    App, ActionTest,
    ::testing::Values(ActionCase{"PlayGame1", false, "Loading", {{"UnlockLevel1", 1}, {"Scene", 1}}, "", 0.5f, false},
                      ActionCase{"PlayGame2", false, "Loading", {{"UnlockLevel2", 1}, {"Scene", 2}}, "", 0.5f, false},
                      ActionCase{"PlayGame3", false, "Loading", {{"UnlockLevel3", 1}, {"Scene", 3}}, "", 0.5f, false},
                      ActionCase{"PlayGame4", false, "Loading", {{"Scene", 4}}, "", 0.5f, false},
                      ActionCase{"PlayGame5", false, "Loading", {{"UnlockLevel5", 1}, {"Scene", 5}}, "", 0.5f, false},
                      ActionCase{"PlayGame6", false, "Loading", {{"UnlockLevel6", 1}, {"Scene", 6}}, "", 0.5f, false},
                      ActionCase{"PlayGame7", false, "Loading", {{"UnlockLevel7", 1}, {"Scene", 7}}, "", 0.5f, false},
                      ActionCase{"ReplayGame3", false, "Play3", {}, "", 0.5f, false},
                      ActionCase{"ReplayGame4", false, "Play4", {}, "", 0.5f, false},
                      ActionCase{"Home", false, "Home", {}, "", 0.5f, false},
                      ActionCase{"Play", false, "Intro", {}, "", 0.5f, false},
                      ActionCase{"MoreGame", false, "Menu", {}, kStore, 0.5f, false},
                      ActionCase{"QuitGame", false, "Menu", {}, "", 1.0f, true},
                      ActionCase{"CloseDialogExit", true, "Menu", {}, "", 1.0f, false},
                      ActionCase{"CloseDialogExit", false, "Menu", {}, "", 0.5f, false},
                      ActionCase{"HideBanner", true, "Menu", {}, "", 0.5f, false}),
    [](const auto& info) { return std::string(info.param.action) + "_" + std::to_string(info.index); });

// Sound and action are expected separately because they can part: without BG the button still acts
// but makes no click.
struct GuardCase {
  const char* name;
  int privacy;  // 0 none, 1 active, 2 present but hidden
  float timeScale;
  bool withBG;
  bool clicks;
  bool acts;
};

struct GuardTest : ButtonControlTest, ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardTest, TapIsIgnoredUnderPrivacyAndWhilePaused) {
  const GuardCase& c = GetParam();
  load("Home", false, c.withBG);
  // A value of 0 creates no object, 1 an active one and 2 an inactive one. The last must not block
  // the tap, so being present is not enough.
  if (c.privacy) h.world.createObject("Privacy")->setActive(c.privacy == 1);
  h.world.setTimeScale(c.timeScale);
  h.tap({0, 0});
  EXPECT_EQ(h.playsOn("Click").size(), c.clicks ? 1u : 0u);
  EXPECT_EQ(h.world.sceneName(), c.acts ? "Home" : "Menu");
}

INSTANTIATE_TEST_SUITE_P(App, GuardTest,
                         ::testing::Values(GuardCase{"plain", 0, 1, true, true, true},
                                           GuardCase{"privacy", 1, 1, true, false, false},
                                           GuardCase{"hiddenPrivacy", 2, 1, true, true, true},
                                           GuardCase{"paused", 0, 0, true, false, false},
                                           GuardCase{"noBG", 0, 1, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The click sound is still expected once: it does not depend on the action finding a receiver.
TEST_F(ButtonControlTest, AnActionNobodyAnswersLogsTheEnginesError) {
  load("PlayGame9");
  h.tap({0, 0});
  EXPECT_TRUE(h.logged("SendMessage PlayGame9 has no receiver!"));
  EXPECT_EQ(h.world.sceneName(), "Menu");
  EXPECT_EQ(h.playsOn("Click").size(), 1u);
}

TEST_F(ButtonControlTest, LeavingTheButtonRestoresItsScale) {
  load("Home");
  GameObject* button = h.find("Button");
  h.press({0, 0});
  h.step();
  // The test sets an uneven scale by hand, so the later check does not depend on what the press
  // itself did to the button. The pointer then moves to (3, 2), outside the collider even at this
  // scale.
  button->setLocalScale({1.3f, 0.7f, 1});
  h.moveTo({3, 2});
  h.step();
  EXPECT_EQ(button->localScale(), (Vec3{1, 1, 1}));
  h.release();
  h.step();
  EXPECT_EQ(h.world.sceneName(), "Menu");  // released away from it: no action
}

}  // namespace
