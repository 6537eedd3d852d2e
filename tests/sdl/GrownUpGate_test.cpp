// The grown-up gate's logic: its sums, typing and confirming the answer on the pad, the rest after a
// wrong answer (by a clock the test holds), and a pad that fits any screen with keys a finger finds.
#include "platform/sdl/GrownUpGate.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/GateScript.h"

using eng::Vec2;
using eng::sdl::GateRect;
using eng::sdl::GrownUpGate;

using test::inside;
using test::overlap;

namespace {

const Vec2 kScreen{1000, 600};
constexpr int64_t kStart = 1'800'000'000'000;  // any origin: the gate only compares times

/// A finished tap on key `k`: press and release on its centre.
void tap(GrownUpGate& g, int k, int64_t now = kStart) {
  Vec2 at = GrownUpGate::layout(kScreen).keys[k].centre();
  g.pointer(at, true, false, kScreen, now);
  g.pointer(at, false, true, kScreen, now);
}

/// Types `digits` and confirms with OK.
void answer(GrownUpGate& g, const std::string& digits, int64_t now = kStart) {
  for (char c : digits) tap(g, c - '0', now);
  tap(g, GrownUpGate::kOk, now);
}

std::string wrongFor(const GrownUpGate& g) { return std::to_string(test::wrongAnswer(g.answer())); }

TEST(GrownUpGate, EverySumAddsTwoTwoDigitNumbersPastOneHundred) {
  GrownUpGate g(7);
  std::set<int> answers;
  for (int i = 0; i < 5000; ++i) {
    g.show(kStart);
    ASSERT_GE(g.left(), 10);
    ASSERT_LE(g.left(), 99);
    ASSERT_GE(g.right(), 10);
    ASSERT_LE(g.right(), 99);
    ASSERT_GE(g.answer(), 100);
    ASSERT_LE(g.answer(), 198);
    answers.insert(g.answer());
  }
  // Spread over all of them, so no guess does better than about one in a hundred.
  EXPECT_EQ(answers.size(), 99u);
  EXPECT_EQ(g.sumText(), std::to_string(g.left()) + " + " + std::to_string(g.right()) + " = ?");
}

TEST(GrownUpGate, TheSameSeedAsksTheSameSums) {
  GrownUpGate a(42), b(42);
  for (int i = 0; i < 5; ++i) {
    a.show(kStart);
    b.show(kStart);
    EXPECT_EQ(a.sumText(), b.sumText());
  }
}

TEST(GrownUpGate, TheRightAnswerConfirmedWithOkOpens) {
  GrownUpGate g(1);
  g.show(kStart);
  std::string a = std::to_string(g.answer());
  for (char c : a) tap(g, c - '0');
  EXPECT_EQ(g.typed(), a);
  EXPECT_TRUE(g.showing());  // nothing is decided before OK
  tap(g, GrownUpGate::kOk);
  EXPECT_FALSE(g.showing());
  EXPECT_TRUE(g.answeredRight());
  EXPECT_EQ(g.answers(), 1u);
}

TEST(GrownUpGate, ThePadTakesThreeDigitsAndTheArrowTakesOneBack) {
  GrownUpGate g(2);
  g.show(kStart);
  tap(g, GrownUpGate::kOk);  // nothing typed: no answer
  tap(g, GrownUpGate::kErase);
  EXPECT_TRUE(g.showing());
  EXPECT_EQ(g.answers(), 0u);
  for (int d : {1, 2, 3, 4}) tap(g, d);
  EXPECT_EQ(g.typed(), "123");
  tap(g, GrownUpGate::kErase);
  tap(g, GrownUpGate::kErase);
  EXPECT_EQ(g.typed(), "1");
  // A typo mended before OK costs nothing.
  std::string a = std::to_string(g.answer());
  tap(g, GrownUpGate::kErase);
  answer(g, a);
  EXPECT_TRUE(g.answeredRight());
}

struct Ending {
  const char* name;
  std::vector<int> keys;  // tapped after show(); -1 stands for the answer plus one, typed in full
  bool back = false;
  bool stillShowing = false;  // a wrong answer rests and stays up; close and back end it
};

class GateEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(GateEnding, NeverOpens) {
  const Ending& e = GetParam();
  GrownUpGate g(3);
  g.show(kStart);
  for (int k : e.keys) {
    if (k == -1) {
      for (char c : wrongFor(g)) tap(g, c - '0');
    } else {
      tap(g, k);
    }
  }
  if (e.back) g.back();
  EXPECT_EQ(g.showing(), e.stillShowing);
  EXPECT_FALSE(g.answeredRight());
  // Nothing more opens it now: a late right answer is not taken.
  answer(g, std::to_string(g.answer()));
  EXPECT_FALSE(g.answeredRight());
}

const Ending kEndings[] = {
    {"WrongAnswer", {-1, GrownUpGate::kOk}, false, true},
    {"OneDigitConfirmed", {1, GrownUpGate::kOk}, false, true},
    {"CloseAtOnce", {GrownUpGate::kClose}},
    {"CloseAfterADigit", {1, GrownUpGate::kClose}},
    {"BackKey", {}, true},
    {"BackAfterTheDigits", {-1}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GateEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrownUpGate, EachWrongAnswerInARowRestsLonger) {
  GrownUpGate g(4);
  int64_t now = kStart;
  const int expected[] = {10, 30, 60, 300, 300};
  for (int rest : expected) {
    g.show(now);
    ASSERT_FALSE(g.resting(now));
    answer(g, wrongFor(g), now);
    EXPECT_TRUE(g.showing());
    EXPECT_TRUE(g.resting(now));
    EXPECT_EQ(g.restSecondsLeft(now), rest);
    // No pad while it rests: digits and OK do nothing, even the right answer.
    answer(g, std::to_string(g.answer()), now + 1000);
    EXPECT_TRUE(g.showing());
    EXPECT_EQ(g.typed(), "");
    EXPECT_EQ(g.restSecondsLeft(now + rest * 1000 - 1), 1);
    now += rest * 1000;
    EXPECT_FALSE(g.resting(now));
    tap(g, GrownUpGate::kClose, now);
  }
  EXPECT_EQ(g.wrongInARow(), 5);
  // A right answer ends the run of wrong ones.
  g.show(now);
  answer(g, std::to_string(g.answer()), now);
  EXPECT_TRUE(g.answeredRight());
  EXPECT_EQ(g.wrongInARow(), 0);
  g.show(now);
  answer(g, wrongFor(g), now);
  EXPECT_EQ(g.restSecondsLeft(now), 10);
}

TEST(GrownUpGate, TheRestLastsAcrossClosingAndReopeningAndEndsWithANewSum) {
  GrownUpGate g(5);
  g.show(kStart);
  answer(g, wrongFor(g), kStart);
  tap(g, GrownUpGate::kClose, kStart + 2000);  // the close key works while it rests
  EXPECT_FALSE(g.showing());
  g.show(kStart + 4000);
  EXPECT_TRUE(g.resting(kStart + 4000));
  EXPECT_EQ(g.restSecondsLeft(kStart + 4000), 6);
  // Once the rest is over, the gate shown asks a new sum.
  g.update(kStart + 10000);
  EXPECT_FALSE(g.resting(kStart + 10000));
  answer(g, std::to_string(g.answer()), kStart + 10000);
  EXPECT_TRUE(g.answeredRight());
}

TEST(GrownUpGate, WhatAnEarlierRunLeftIsTakenBackAndForgottenAfterAnHour) {
  struct Case {
    const char* name;
    int wrong;
    int64_t restUntil;  // from kStart
    int64_t now;        // from kStart
    int restLeft;       // seconds, at `now`
    int wrongAfter;
  };
  const Case cases[] = {
      {"StillResting", 2, 20'000, 0, 20, 2},
      // The clock went back a day: the rest is no longer than its own length.
      {"ClockSetBack", 4, 86'400'000, 0, 300, 4},
      {"RestOverStreakKept", 3, -5'000, 0, 0, 3},
      {"AnHourLaterForgotten", 4, -3'600'000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GrownUpGate g(6);
    g.restore(c.wrong, kStart + c.restUntil, kStart + c.now);
    g.show(kStart + c.now);
    EXPECT_EQ(g.restSecondsLeft(kStart + c.now), c.restLeft) << c.name;
    EXPECT_EQ(g.wrongInARow(), c.wrongAfter) << c.name;
  }
}

TEST(GrownUpGate, AKeyActsOnlyOnAReleaseOverThePressThatBeganOnIt) {
  GrownUpGate g(5);
  g.show(kStart);
  const auto l = GrownUpGate::layout(kScreen);
  // The release of the tap that opened the gate, over a key: its press came before the gate.
  g.pointer(l.keys[3].centre(), false, true, kScreen, kStart);
  EXPECT_EQ(g.typed(), "");
  // Pressed on one key, released on another, or slid off: nothing typed.
  g.pointer(l.keys[1].centre(), true, false, kScreen, kStart);
  EXPECT_EQ(g.heldKey(), 1);
  g.pointer(l.keys[2].centre(), false, true, kScreen, kStart);
  EXPECT_EQ(g.heldKey(), GrownUpGate::kNoKey);
  g.pointer(l.keys[4].centre(), true, false, kScreen, kStart);
  g.pointer(l.sum.centre(), false, true, kScreen, kStart);
  // Pressed on the close key and released elsewhere: still open.
  g.pointer(l.keys[GrownUpGate::kClose].centre(), true, false, kScreen, kStart);
  g.pointer(l.card.centre(), false, true, kScreen, kStart);
  EXPECT_EQ(g.typed(), "");
  EXPECT_TRUE(g.showing());
  // Taps beside the keys do nothing.
  g.pointer({1, 1}, true, false, kScreen, kStart);
  g.pointer({1, 1}, false, true, kScreen, kStart);
  EXPECT_TRUE(g.showing());
}

class GateLayout : public ::testing::TestWithParam<Vec2> {};

TEST_P(GateLayout, KeysAreBigSeparateAndOnTheCard) {
  Vec2 screen = GetParam();
  const auto l = GrownUpGate::layout(screen);
  GateRect whole{0, 0, screen.x, screen.y};
  EXPECT_TRUE(inside(l.card, whole));
  EXPECT_TRUE(inside(l.restPicture, l.card));
  EXPECT_TRUE(inside(l.countdown, l.card));
  for (int i = 0; i < GrownUpGate::kKeys; ++i) {
    EXPECT_TRUE(inside(l.keys[i], l.card)) << i;
    for (int j = i + 1; j < GrownUpGate::kKeys; ++j) EXPECT_FALSE(overlap(l.keys[i], l.keys[j])) << i << " " << j;
    EXPECT_FALSE(overlap(l.keys[i], l.sum)) << i;
    for (const auto& box : l.answer) EXPECT_FALSE(overlap(l.keys[i], box)) << i;
    EXPECT_EQ(GrownUpGate::keyAt(l.keys[i].centre(), screen), i);
    // Every key but the close button is a sixth of a landscape screen's height: wider than any finger.
    if (i != GrownUpGate::kClose) {
      EXPECT_GE(l.keys[i].w, std::min(screen.y / 6.0f, screen.x / 10.0f) * 0.99f);
    }
  }
  for (const auto& box : l.answer) EXPECT_FALSE(overlap(box, l.sum));
  EXPECT_EQ(GrownUpGate::keyAt(l.sum.centre(), screen), GrownUpGate::kNoKey);
}

INSTANTIATE_TEST_SUITE_P(Screens, GateLayout,
                         ::testing::Values(Vec2{1000, 600}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{1024, 768},
                                           Vec2{720, 1280}));

}  // namespace
