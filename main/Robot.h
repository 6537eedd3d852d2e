// The child robot: an input source that taps, drags, rubs and presses back at random, all over the
// screen (its edges and corners too), as a small child mashing the screen would. It feeds the same
// queue as the device and the script player, in a window and headless (--robot RATE).
#pragma once
#include <cstdint>
#include <random>

#include "platform/sdl/PointerQueue.h"

namespace game {

class Robot {
 public:
  /// `rate`: events per second on average, counting each press, release and back key (a tap is two);
  /// `seed` fixes what it does.
  Robot(double rate, uint64_t seed);

  /// Before each frame: queues what the robot does in the frame that begins at `now` seconds (the
  /// runner's own time, which keeps counting while the gate holds the world).
  void beforeFrame(eng::sdl::PointerQueue& queue, eng::Vec2 screenSize, double now);

  enum class Gesture { Tap, Drag, Rub, Back };

 private:
  eng::Vec2 somewhere(eng::Vec2 screen);
  void begin(eng::sdl::PointerQueue& queue, eng::Vec2 screen, double now);

  double rate_;
  std::mt19937_64 rng_;
  double nextStart_ = 0;
  double due_ = 0;  // when the next gesture is due on the robot's random stream
  // The gesture under way: a finger down from `start` to `end`, moving from `from` to `to` (a rub
  // goes back and forth across that line).
  bool down_ = false;
  Gesture gesture_ = Gesture::Tap;
  double start_ = 0, end_ = 0;
  eng::Vec2 from_, to_;
  double rubs_ = 0;  // strokes per second
};

}  // namespace game
