/*
 * Taps a button in a small menu scene and checks which scene the world ends up in. The fixture
 * writes camera-only Play0 and Play8 files, so a tap that goes through has something to load. The
 * other cases check that a blocked tap leaves the menu in place and that a bad scene name already
 * fails at load.
 */
#include "app/OpenLevel.h"

#include <gtest/gtest.h>

#include "app/SceneFiles.h"
#include "support/Harness.h"

namespace {

// A button as the authored scenes carry it: the tap goes through ButtonControl, which calls Open.
std::string withButton(const std::string& scene) {
  // The button stands at the origin with a 2 by 1 collider, so the tests' tap at (0.5, 0.2) lands
  // inside it.
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "BG", "components": [{"type": "Sound", "audioClick": "BG/Click"}],
     "children": [{"name": "Click", "components": [{"type": "AudioSource", "clip": "sounds/click.wav"}]}]},
    {"name": "Button", "components": [{"type": "BoxCollider2D", "size": [2, 1]},
      {"type": "ButtonControl", "MethodCallback": "Open"},
      {"type": "OpenLevel", "scene": ")" + scene + R"("}]}
  ]})";
}

struct OpenLevelTest : ::testing::Test {
  void SetUp() override {
    for (const char* s : {"Play0", "Play8"}) files.emptyScene(s);
  }
  test::Harness h;
  // Declared after h so that it is destroyed first: its destructor hands the world back h's own
  // assets.
  test::SceneFiles files{h};
};

TEST_F(OpenLevelTest, ATapOpensItsLevelDirectlyAndWritesNoKey) {
  // Plays add up across both loads: 1 after Play0, 2 after Play8.
  size_t clicks = 0;
  for (const char* scene : {"Play0", "Play8"}) {
    h.loadJson(withButton(scene), "Menu");
    h.step();
    h.tap({0.5f, 0.2f});
    EXPECT_EQ(h.world.sceneName(), scene);
    EXPECT_EQ(h.playsOn("Click").size(), ++clicks) << "the button still clicks";
    EXPECT_FALSE(h.prefs.hasKey("Scene")) << scene;
  }
}

TEST_F(OpenLevelTest, ATapUnderTheQuitDialogOrThePrivacyNoticeOpensNothing) {
  h.loadJson(withButton("Play0"), "Menu");
  h.step();
  h.world.setTimeScale(0);
  h.tap({0.5f, 0.2f});
  EXPECT_EQ(h.world.sceneName(), "Menu");

  // Time runs again, so only the object named Privacy can hold back this tap.
  h.world.setTimeScale(1);
  h.world.createObject("Privacy");
  h.tap({0.5f, 0.2f});
  EXPECT_EQ(h.world.sceneName(), "Menu");
}

TEST_F(OpenLevelTest, ANameThatIsNoSceneOfTheGameIsAnErrorOfTheSceneFile) {
  struct Case {
    const char* value;
    const char* says;
  } cases[] = {{R"("Play9")", "\"Play9\" is not a scene of the game"},
               {R"("play0")", "\"play0\" is not a scene of the game"},
               {R"("")", "\"\" is not a scene of the game"},
               {"0", "expected a scene name"}};
  for (const Case& c : cases) {
    // The value is spliced in as raw JSON, so a case can be a number as well as a string.
    auto errors = h.tryLoadJson(R"({"objects": [{"name": "B", "components": [{"type": "OpenLevel", "scene": )" +
                                std::string(c.value) + "}]}]}");
    ASSERT_EQ(errors.size(), 1u) << c.value;
    EXPECT_NE(errors[0].find("OpenLevel.scene"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    EXPECT_EQ(h.find("B"), nullptr);
  }
}

}  // namespace
