// SDL's mouse, finger and key events through the tracker and the queue into the real frame loop.
#include "platform/sdl/PointerTracker.h"

#include <gtest/gtest.h>

#include "input/InputProbe.h"
#include "support/Harness.h"

using namespace eng;
using eng::sdl::PointerQueue;
using eng::sdl::PointerTracker;
using test::InputProbe;

namespace {

// Two 2 by 2 boxes cover x from -4 to -2 and from 2 to 4. The points (-3, 0) and (3, 0) each fall
// well inside one of them, so an event sent to the wrong place shows up in the other probe's list.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Left", "position": [-3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]},
  {"name": "Right", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "InputProbe"}]}
]})";

// An ordinary touch device's id. It has to differ from SDL_MOUSE_TOUCHID, which marks the touches
// SDL makes from the mouse.
constexpr SDL_TouchID kScreen = 7;

// The helpers take world points and hand SDL events to the tracker, which feeds the queue. frame()
// then moves what the queue holds into the world's input and runs one step, so events sent between
// two frame() calls show their effect only after the second.
class Tracker : public ::testing::Test {
 protected:
  void SetUp() override {
    h.loadJson(kScene);
    // The size has to agree with the 1000 by 600 that finger() divides by. A scale of 1 makes
    // window units equal pixels, so mouse() can pass pixel positions on.
    tracker.setScreen({1000, 600}, {1, 1});
    frame();
  }
  void frame() {
    queue.fill(h.world.input());
    h.step();
  }
  Vec2 screenOf(Vec2 w) { return h.world.worldToScreen({w.x, w.y, 0}); }
  void finger(Uint32 type, SDL_FingerID id, Vec2 world, SDL_TouchID dev = kScreen) {
    Vec2 s = screenOf(world);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = dev;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, so x = 500 pixels becomes 0.5.
    e.tfinger.x = s.x / 1000.0f;
    e.tfinger.y = s.y / 600.0f;
    tracker.handle(e);
  }
  // Motion and button events lie in different members of the SDL_Event union, so the type decides
  // which one is filled. The casts cut off fractions, which can put the pointer up to a pixel from
  // the point asked for.
  void mouse(Uint32 type, Vec2 world, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    Vec2 s = screenOf(world);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = static_cast<Sint32>(s.x);
      e.motion.y = static_cast<Sint32>(s.y);
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = static_cast<Sint32>(s.x);
      e.button.y = static_cast<Sint32>(s.y);
    }
    tracker.handle(e);
  }
  bool key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return tracker.handle(e);
  }
  InputProbe& probe(const std::string& n) { return *h.find(n)->get<InputProbe>(); }

  test::Harness h;
  PointerQueue queue;
  // Holds on to the queue above, which is declared first so that it outlives the tracker.
  PointerTracker tracker{queue};
};

TEST_F(Tracker, AFingerTapIsOnePressAndOneReleaseAsATouch) {
  finger(SDL_FINGERDOWN, 1, {3, 0});
  frame();
  EXPECT_TRUE(h.world.input().touch);
  EXPECT_TRUE(h.world.input().down);
  finger(SDL_FINGERUP, 1, {3, 0});
  frame();
  EXPECT_EQ(probe("Right").events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
  EXPECT_FALSE(h.world.input().down);
}

// Each copy is aimed at the other box from the real event, so a copy that got through would leave
// its mark on the wrong probe.
TEST_F(Tracker, MouseEventsMadeFromTouchesAndTouchesMadeFromTheMouseAreIgnored) {
  finger(SDL_FINGERDOWN, 1, {3, 0});
  mouse(SDL_MOUSEMOTION, {-3, 0}, SDL_TOUCH_MOUSEID);
  mouse(SDL_MOUSEBUTTONDOWN, {-3, 0}, SDL_TOUCH_MOUSEID);
  frame();
  finger(SDL_FINGERUP, 1, {3, 0});
  mouse(SDL_MOUSEBUTTONUP, {-3, 0}, SDL_TOUCH_MOUSEID);
  frame();
  frame();
  EXPECT_EQ(probe("Right").n("down"), 1);
  EXPECT_EQ(probe("Right").n("click"), 1);
  EXPECT_TRUE(probe("Left").events.empty());

  // The other way round: the mouse's own press counts, its touch copy does not.
  mouse(SDL_MOUSEBUTTONDOWN, {-3, 0});
  finger(SDL_FINGERDOWN, 0, {3, 0}, SDL_MOUSE_TOUCHID);
  frame();
  mouse(SDL_MOUSEBUTTONUP, {-3, 0});
  finger(SDL_FINGERUP, 0, {3, 0}, SDL_MOUSE_TOUCHID);
  frame();
  EXPECT_EQ(probe("Left").n("down"), 1);
  EXPECT_EQ(probe("Left").n("click"), 1);
  EXPECT_EQ(probe("Right").n("down"), 1);
  EXPECT_FALSE(h.world.input().touch);
}

TEST_F(Tracker, ASecondFingerNeitherStartsNorEndsThePress) {
  finger(SDL_FINGERDOWN, 1, {3, 0});
  frame();
  finger(SDL_FINGERDOWN, 2, {-3, 0});
  finger(SDL_FINGERMOTION, 2, {-3.5f, 0.5f});
  frame();
  EXPECT_TRUE(probe("Left").events.empty());
  EXPECT_EQ(h.world.input().screenPos, screenOf({3, 0}));  // the second finger does not move the pointer
  finger(SDL_FINGERUP, 2, {-3, 0});
  frame();
  EXPECT_TRUE(h.world.input().down);
  EXPECT_EQ(probe("Right").n("up"), 0);
  finger(SDL_FINGERUP, 1, {3, 0});
  frame();
  EXPECT_EQ(probe("Right").n("click"), 1);
}

TEST_F(Tracker, AFingerLeftDownAfterThePrimaryLiftsDoesNotPressUntilANewTouch) {
  finger(SDL_FINGERDOWN, 1, {3, 0});
  finger(SDL_FINGERDOWN, 2, {-3, 0});
  frame();
  finger(SDL_FINGERUP, 1, {3, 0});
  frame();
  // Finger 2 was already down when finger 1 lifted, and it does not take over: its motion and its
  // lift reach no probe.
  finger(SDL_FINGERMOTION, 2, {-3.2f, 0});
  finger(SDL_FINGERUP, 2, {-3.2f, 0});
  frame();
  EXPECT_TRUE(probe("Left").events.empty());
  EXPECT_FALSE(h.world.input().down);
  finger(SDL_FINGERDOWN, 3, {-3, 0});
  frame();
  EXPECT_EQ(probe("Left").n("down"), 1);
}

TEST_F(Tracker, ATouchTheSystemCancelsEndsAsARelease) {
  finger(SDL_FINGERDOWN, 1, {3, 0});
  finger(SDL_FINGERMOTION, 1, {3.2f, 0.1f});
  frame();
  // This event carries no position, so the release has to happen at the finger's last one, (3.2,
  // 0.1), as the check on screenPos shows.
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  tracker.handle(e);
  frame();
  EXPECT_FALSE(h.world.input().down);
  EXPECT_EQ(probe("Right").n("up"), 1);
  EXPECT_EQ(probe("Right").n("exit"), 1);
  EXPECT_EQ(h.world.input().screenPos, screenOf({3.2f, 0.1f}));
  // Lifting the finger afterwards changes nothing.
  finger(SDL_FINGERUP, 1, {3.2f, 0.1f});
  frame();
  EXPECT_EQ(probe("Right").n("up"), 1);
}

TEST_F(Tracker, LosingFocusWhileTheMouseHoldsEndsThePress) {
  mouse(SDL_MOUSEBUTTONDOWN, {-3, 0});
  frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  tracker.handle(e);
  frame();
  EXPECT_EQ(probe("Left").n("up"), 1);
  EXPECT_FALSE(tracker.held());
}

TEST_F(Tracker, TheLeftButtonIsThePointerAndOtherButtonsAreNot) {
  mouse(SDL_MOUSEBUTTONDOWN, {-3, 0}, 0, SDL_BUTTON_RIGHT);
  frame();
  EXPECT_FALSE(h.world.input().down);
  mouse(SDL_MOUSEBUTTONUP, {-3, 0}, 0, SDL_BUTTON_RIGHT);
  mouse(SDL_MOUSEBUTTONDOWN, {-3, 0});
  frame();
  // The drag crosses to the other box with the button held. The release still goes to the box that
  // was pressed, and no click follows because the pointer has left it.
  mouse(SDL_MOUSEMOTION, {3, 0});
  frame();
  mouse(SDL_MOUSEBUTTONUP, {3, 0});
  frame();
  EXPECT_EQ(probe("Left").n("down"), 1);
  EXPECT_EQ(probe("Left").n("up"), 1);
  EXPECT_EQ(probe("Left").n("click"), 0);
  EXPECT_EQ(probe("Right").n("down"), 0);
  EXPECT_EQ(probe("Right").n("up"), 0);
}

TEST_F(Tracker, TheMousePositionIsKnownBetweenPresses) {
  mouse(SDL_MOUSEMOTION, {3, 0.5f});
  frame();
  EXPECT_NEAR(h.world.input().screenPos.x, screenOf({3, 0.5f}).x, 1);
  EXPECT_NEAR(h.world.input().screenPos.y, screenOf({3, 0.5f}).y, 1);
  EXPECT_FALSE(h.world.input().touch);
  EXPECT_EQ(probe("Right").events, (std::vector<std::string>{"enter"}));
}

// Tracker and world both get the new size, as one scales the position and the other finds what
// lies under it. 750 x 2 = 1500 is right of the centre at 1000; unscaled, 750 would be left of it
// and could not enter the right box.
TEST_F(Tracker, MouseCoordinatesAreScaledToPixels) {
  tracker.setScreen({2000, 1200}, {2, 2});
  h.world.setScreenSize({2000, 1200});
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 750;  // window units: 1500 px on a double-density screen
  e.motion.y = 300;
  tracker.handle(e);
  frame();
  EXPECT_EQ(h.world.input().screenPos, (Vec2{1500, 600}));
  EXPECT_EQ(probe("Right").n("enter"), 1);
}

TEST_F(Tracker, BackKeyAndEscapeAreTheBackKeyForOneFrame) {
  EXPECT_TRUE(key(SDLK_AC_BACK));
  // fill() is called on its own here, so the flag is read as the coming frame would find it. The
  // next fill() with no new key clears it.
  queue.fill(h.world.input());
  EXPECT_TRUE(h.world.input().back);
  h.step();
  queue.fill(h.world.input());
  EXPECT_FALSE(h.world.input().back);
  EXPECT_TRUE(key(SDLK_ESCAPE));
  queue.fill(h.world.input());
  EXPECT_TRUE(h.world.input().back);
  h.step();
  EXPECT_FALSE(key(SDLK_ESCAPE, true));  // a held key's repeats are not more presses
  EXPECT_FALSE(key(SDLK_a));
  queue.fill(h.world.input());
  EXPECT_FALSE(h.world.input().back);
}

}  // namespace
