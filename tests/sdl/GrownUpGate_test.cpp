// The grown-up gate's logic: its sums, typing the answer on the pad, the close key, and a pad that
// fits any screen with keys a child's finger finds.
#include "platform/sdl/GrownUpGate.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using eng::Vec2;
using eng::sdl::GateRect;
using eng::sdl::GrownUpGate;

namespace {

const Vec2 kScreen{1000, 600};

/// A finished tap on key `k`: press and release on its centre.
void tap(GrownUpGate& g, int k, Vec2 screen = kScreen) {
  Vec2 at = k == GrownUpGate::kClose ? GrownUpGate::layout(screen).close.centre()
                                     : GrownUpGate::layout(screen).keys[k].centre();
  g.pointer(at, true, false, screen);
  g.pointer(at, false, true, screen);
}

void type(GrownUpGate& g, int number) {
  tap(g, number / 10);
  tap(g, number % 10);
}

TEST(GrownUpGate, EverySumHasATwoDigitAnswerAndAllNinetyComeUp) {
  GrownUpGate g(7);
  std::set<int> answers;
  for (int i = 0; i < 3000; ++i) {
    g.show("market://details?id=com.example.one");
    ASSERT_GE(g.left(), 1);
    ASSERT_GE(g.right(), 1);
    ASSERT_GE(g.answer(), 10);
    ASSERT_LE(g.answer(), 99);
    answers.insert(g.answer());
  }
  // Spread over all of them, so no guess does better than about one in 90.
  EXPECT_EQ(answers.size(), 90u);
  g.show("x");
  EXPECT_EQ(g.sumText(), std::to_string(g.left()) + " + " + std::to_string(g.right()) + " = ?");
}

TEST(GrownUpGate, TheSameSeedAsksTheSameSums) {
  GrownUpGate a(42), b(42);
  for (int i = 0; i < 5; ++i) {
    a.show("x");
    b.show("x");
    EXPECT_EQ(a.sumText(), b.sumText());
  }
}

TEST(GrownUpGate, TheRightAnswerOpens) {
  GrownUpGate g(1);
  g.show("market://details?id=com.example.one");
  EXPECT_TRUE(g.showing());
  tap(g, g.answer() / 10);
  EXPECT_EQ(g.typed(), std::to_string(g.answer() / 10));
  EXPECT_TRUE(g.showing());
  tap(g, g.answer() % 10);
  EXPECT_FALSE(g.showing());
  EXPECT_TRUE(g.answeredRight());
  EXPECT_EQ(g.link(), "market://details?id=com.example.one");
}

struct Ending {
  const char* name;
  int firstOff;   // added to the answer's first digit (mod 10); -1: not typed
  int secondOff;  // the same for the second digit
  bool close;     // then the close key
  bool back;      // then the back key
};

class GateEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(GateEnding, EndsWithoutOpening) {
  const Ending& e = GetParam();
  GrownUpGate g(3);
  g.show("https://example.org/privacy");
  int a = g.answer();
  if (e.firstOff >= 0) tap(g, (a / 10 + e.firstOff) % 10);
  if (e.secondOff >= 0) tap(g, (a % 10 + e.secondOff) % 10);
  if (e.close) tap(g, GrownUpGate::kClose);
  if (e.back) g.back();
  EXPECT_FALSE(g.showing());
  EXPECT_FALSE(g.answeredRight());
  // Nothing more happens once it is closed: a late right answer opens nothing.
  type(g, a);
  EXPECT_FALSE(g.answeredRight());
}

const Ending kEndings[] = {
    {"WrongFirstDigit", 1, 0, false, false},    {"WrongSecondDigit", 0, 5, false, false},
    {"BothWrong", 3, 7, false, false},          {"CloseAtOnce", -1, -1, true, false},
    {"CloseAfterOneDigit", 0, -1, true, false}, {"BackKey", -1, -1, false, true},
    {"BackAfterOneDigit", 0, -1, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GateEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrownUpGate, AKeyActsOnlyOnAReleaseOverThePressThatBeganOnIt) {
  GrownUpGate g(5);
  g.show("x");
  const auto l = GrownUpGate::layout(kScreen);
  // The release of the tap that opened the gate, over a key: its press came before the gate.
  g.pointer(l.keys[3].centre(), false, true, kScreen);
  EXPECT_EQ(g.typed(), "");
  // Pressed on one key, released on another, or slid off: nothing typed.
  g.pointer(l.keys[1].centre(), true, false, kScreen);
  EXPECT_EQ(g.heldKey(), 1);
  g.pointer(l.keys[2].centre(), false, true, kScreen);
  EXPECT_EQ(g.heldKey(), GrownUpGate::kNoKey);
  g.pointer(l.keys[4].centre(), true, false, kScreen);
  g.pointer(l.sum.centre(), false, true, kScreen);
  // Pressed on the close key and released elsewhere: still open.
  g.pointer(l.close.centre(), true, false, kScreen);
  g.pointer(l.card.centre(), false, true, kScreen);
  EXPECT_EQ(g.typed(), "");
  EXPECT_TRUE(g.showing());
  // Taps beside the keys do nothing.
  g.pointer({1, 1}, true, false, kScreen);
  g.pointer({1, 1}, false, true, kScreen);
  EXPECT_TRUE(g.showing());
}

TEST(GrownUpGate, ShowingAgainAsksANewSumWithNothingTyped) {
  GrownUpGate g(9);
  g.show("a");
  tap(g, 1);
  tap(g, GrownUpGate::kClose);
  g.show("b");
  EXPECT_TRUE(g.showing());
  EXPECT_EQ(g.typed(), "");
  EXPECT_EQ(g.link(), "b");
  EXPECT_FALSE(g.answeredRight());
}

bool overlap(const GateRect& a, const GateRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool inside(const GateRect& in, const GateRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w + 0.01f && in.y + in.h <= out.y + out.h + 0.01f;
}

class GateLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(GateLayout, KeysAreBigSeparateAndOnTheCard) {
  Vec2 screen = GetParam();
  const auto l = GrownUpGate::layout(screen);
  GateRect whole{0, 0, screen.x, screen.y};
  EXPECT_TRUE(inside(l.card, whole));
  std::vector<GateRect> targets(std::begin(l.keys), std::end(l.keys));
  targets.push_back(l.close);
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_TRUE(inside(targets[i], l.card)) << i;
    for (size_t j = i + 1; j < targets.size(); ++j) EXPECT_FALSE(overlap(targets[i], targets[j])) << i << " " << j;
    EXPECT_FALSE(overlap(targets[i], l.sum)) << i;
    EXPECT_FALSE(overlap(targets[i], l.answer[0]) || overlap(targets[i], l.answer[1])) << i;
  }
  // A digit key is a sixth of a landscape screen's height: wider than any finger.
  for (const auto& k : l.keys) EXPECT_GE(k.w, std::min(screen.y / 6.0f, screen.x / 10.0f) * 0.99f);
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(GrownUpGate::keyAt(l.keys[d].centre(), screen), d);
  EXPECT_EQ(GrownUpGate::keyAt(l.close.centre(), screen), GrownUpGate::kClose);
  EXPECT_EQ(GrownUpGate::keyAt(l.sum.centre(), screen), GrownUpGate::kNoKey);
}

INSTANTIATE_TEST_SUITE_P(Screens, GateLayout,
                         ::testing::Values(Vec2{1000, 600}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1024, 768},
                                           Vec2{720, 1280}));

}  // namespace
