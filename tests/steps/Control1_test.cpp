/*
 * Sends SuccessScreen to a Control1 and checks what appears. The display object is shown in each
 * case, while its animator and the finishing sound depend on what the scene provides. Three scenes
 * are built from one template: a complete one, one without the animator reference and one without
 * BGScreen.
 */
#include "play/steps/Control1.h"

#include <gtest/gtest.h>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

struct SuccessCase {
  const char* name;
  bool withScreen;
  bool withAni;
};

class Control1Test : public ::testing::TestWithParam<SuccessCase> {};

TEST_P(Control1Test, ShowsTheSuccessDisplayWithWhatTheSceneHas) {
  const SuccessCase& c = GetParam();
  std::string screen = c.withScreen ? R"({"name": "BGScreen", "components": [{"type": "FakeSoundEffect"}]},)" : "";
  std::string ani = c.withAni ? R"("Success")" : "null";
  test::Harness h;
  h.loadJson(R"({"objects": [)" + screen + R"(
    {"name": "Control", "components": [{"type": "Control1", "effFinish": "Success", "ani": )" +
             ani + R"(}]},
    {"name": "Success", "active": false, "components": [{"type": "Animator", "enabled": false}]}]})");
  h.step();
  ASSERT_TRUE(h.find("Control")->sendMessage("SuccessScreen", {}, true));
  GameObject* success = h.path("Success");
  EXPECT_TRUE(success->activeSelf());
  // The Animator component is there in each scene; what varies is the reference in "ani", and
  // without it the component must stay disabled.
  EXPECT_EQ(success->get<Animator>()->enabled(), c.withAni);
  if (c.withScreen) {
    EXPECT_EQ(test::callsOn(h.find("BGScreen")), (std::vector<std::string>{"PlayAudioFinishScreen"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Control1Test,
                         ::testing::Values(SuccessCase{"Full", true, true}, SuccessCase{"NoAnimator", true, false},
                                           SuccessCase{"NoScreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
