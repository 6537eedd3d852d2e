// How queued pointer events are spread over frames: one press or release a frame, as its last event.
#include "platform/sdl/PointerQueue.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::sdl::PointerQueue;

namespace {

struct Frame {
  bool pressed, released, down;
  float x;
};

struct QueueCase {
  const char* name;
  std::vector<eng::sdl::PointerEvent> events;
  std::vector<Frame> frames;
};

using K = eng::sdl::PointerEvent::Kind;

class QueueCases : public ::testing::TestWithParam<QueueCase> {};

TEST_P(QueueCases, SpreadsOverFrames) {
  PointerQueue q;
  for (auto& e : GetParam().events) q.push(e);
  InputState in;
  for (size_t i = 0; i < GetParam().frames.size(); ++i) {
    const Frame& f = GetParam().frames[i];
    q.fill(in);
    EXPECT_EQ(in.pressed, f.pressed) << "frame " << i;
    EXPECT_EQ(in.released, f.released) << "frame " << i;
    EXPECT_EQ(in.down, f.down) << "frame " << i;
    EXPECT_EQ(in.screenPos.x, f.x) << "frame " << i;
  }
  EXPECT_EQ(q.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueCases,
    ::testing::Values(
        QueueCase{"MovesMergeIntoTheLast", {{K::Move, {1, 0}}, {K::Move, {2, 0}}, {K::Move, {3, 0}}}, {{0, 0, 0, 3}}},
        QueueCase{"ATapBetweenFramesIsAPressThenARelease",
                  {{K::Press, {5, 0}}, {K::Release, {5, 0}}},
                  {{1, 0, 1, 5}, {0, 1, 0, 5}, {0, 0, 0, 5}}},
        QueueCase{"MovesAfterAPressWaitSoThePressIsTestedWhereItHappened",
                  {{K::Move, {1, 0}}, {K::Press, {2, 0}}, {K::Move, {8, 0}}, {K::Release, {9, 0}}},
                  {{1, 0, 1, 2}, {0, 1, 0, 9}}},
        QueueCase{"AReleaseThenAPressTakeTwoFrames",
                  {{K::Press, {1, 0}}, {K::Release, {1, 0}}, {K::Press, {4, 0}}, {K::Release, {4, 0}}},
                  {{1, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 4}, {0, 1, 0, 4}}},
        QueueCase{"AReleaseWithoutAPressIsDropped", {{K::Release, {3, 0}}, {K::Move, {6, 0}}}, {{0, 0, 0, 6}}},
        QueueCase{"ASecondPressWhileHeldIsDropped",
                  {{K::Press, {1, 0}}, {K::Press, {2, 0}}, {K::Release, {3, 0}}},
                  {{1, 0, 1, 1}, {0, 1, 0, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerQueue, TheKindOfPointerFollowsTheEvent) {
  PointerQueue q;
  InputState in;
  q.press({1, 1}, true);
  q.fill(in);
  EXPECT_TRUE(in.touch);
  q.release({1, 1}, true);
  q.fill(in);
  EXPECT_TRUE(in.touch);  // still a finger in its release frame, so the exit goes out
  q.move({2, 2}, false);
  q.fill(in);
  EXPECT_FALSE(in.touch);
}

TEST(PointerQueue, BackIsForOneFrame) {
  PointerQueue q;
  InputState in;
  q.back();
  q.fill(in);
  EXPECT_TRUE(in.back);
  q.fill(in);
  EXPECT_FALSE(in.back);
}

}  // namespace

TEST(PointerQueue, AReleaseStillEndsAPressThatAnOverlayTookOver) {
  // The ad overlay clears `down` for the game while it holds the finger; the queue keeps its own.
  eng::sdl::PointerQueue q;
  eng::InputState in;
  q.press({949, 51}, false);
  q.fill(in);
  ASSERT_TRUE(in.pressed);
  in.pressed = false;
  in.down = false;  // what the overlay does with a press it takes
  q.release({949, 51}, false);
  q.fill(in);
  EXPECT_TRUE(in.released);
  EXPECT_FALSE(in.down);
}
