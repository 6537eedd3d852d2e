/*
 * Checks that the voice is started in the first frame with a 1.5 second delay passed to the sound
 * system, for both values of the sound key. Running two seconds more, past the delay, proves it
 * isn't started again.
 */
#include "audio/intro.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

struct IntroTest : ::testing::TestWithParam<int> {};

TEST_P(IntroTest, PlaysOneAndAHalfSecondsAfterTheSceneStartsWhateverTheSoundSetting) {
  test::Harness h;
  h.prefs.setInt("IsSound", GetParam());
  h.loadJson(R"({"objects": [{"name": "Voice", "components": [
      {"type": "AudioSource", "clip": "sounds/tap.wav"}, {"type": "intro"}]}]})");
  h.step();
  ASSERT_EQ(h.sounds.plays().size(), 1u);
  EXPECT_EQ(h.sounds.plays()[0].object, "Voice");
  EXPECT_EQ(h.sounds.plays()[0].clip, "tap");
  EXPECT_FLOAT_EQ(h.sounds.plays()[0].delay, 1.5f);
  h.run(2);
  EXPECT_EQ(h.sounds.plays().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, IntroTest, ::testing::Values(0, 1));

}  // namespace
