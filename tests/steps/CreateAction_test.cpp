/*
 * Taps a button whose CreateAction points at another object and counts how often that step is
 * activated, using its sound as the counter. A table varies the time scale, the place and the
 * number of taps.
 */
#include "play/steps/CreateAction.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Button", "position": [2, 0], "components": [
    {"type": "BoxCollider2D"}, {"type": "CreateAction", "Duachuot": "Step"}]},
  {"name": "Step", "position": [-3, 0], "components": [
    {"type": "BoxCollider2D", "enabled": false}, {"type": "AudioSource"},
    {"type": "ActiveToPlay", "audio_active": "sounds/activate.wav"}]}
]})";

struct TapCase {
  const char* name;
  float timeScale;
  Vec2 at;
  int taps;
  size_t activations;
};

class CreateActionTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(CreateActionTest, EveryPressOnTheObjectActivatesTheStep) {
  const TapCase& c = GetParam();
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  // Set after the first step, so a paused case still has a scene that has started.
  h.world.setTimeScale(c.timeScale);
  for (int i = 0; i < c.taps; ++i) h.tap(c.at);
  // Two taps give two plays: the button does not switch itself off after a press.
  EXPECT_EQ(h.playsOn("Step").size(), c.activations);
  // The step's collider starts disabled, so it shows whether an activation arrived.
  EXPECT_EQ(h.find("Step")->get<Collider2D>()->enabled(), c.activations > 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, CreateActionTest,
                         ::testing::Values(TapCase{"Once", 1, {2, 0}, 1, 1}, TapCase{"Twice", 1, {2, 0}, 2, 2},
                                           TapCase{"Paused", 0, {2, 0}, 2, 0}, TapCase{"Elsewhere", 1, {0, 2}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
