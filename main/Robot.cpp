#include "main/Robot.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// How often each gesture comes: mostly taps, then drags and rubs, the back key now and then.
constexpr double kWeights[4] = {0.55, 0.2, 0.17, 0.08};
// Events a gesture makes on average: a press and a release, or one back key.
constexpr double kEventsPerGesture = 2 * (1 - kWeights[3]) + kWeights[3];
}  // namespace

Robot::Robot(double rate, uint64_t seed) : rate_(std::max(0.01, rate)), rng_(seed) {}

eng::Vec2 Robot::somewhere(eng::Vec2 screen) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  float x = unit(rng_), y = unit(rng_);
  // A child's fingers find the edges and corners more often than an even spread would.
  float r = unit(rng_);
  if (r < 0.15f) x = unit(rng_) < 0.5f ? x * 0.06f : 1.0f - x * 0.06f;
  if (r > 0.08f && r < 0.23f) y = unit(rng_) < 0.5f ? y * 0.08f : 1.0f - y * 0.08f;
  return {std::clamp(x * screen.x, 0.0f, screen.x - 1), std::clamp(y * screen.y, 0.0f, screen.y - 1)};
}

void Robot::begin(eng::sdl::PointerQueue& queue, eng::Vec2 screen, double now) {
  std::discrete_distribution<int> kind(std::begin(kWeights), std::end(kWeights));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  gesture_ = static_cast<Gesture>(kind(rng_));
  start_ = now;
  // Gestures begin as a random (Poisson) stream of `rate / kEventsPerGesture` a second; one that
  // runs long only makes the next ones come sooner, so the rate holds.
  std::exponential_distribution<double> gap(rate_ / kEventsPerGesture);
  due_ = std::max(due_, now - 1.0) + gap(rng_);
  if (gesture_ == Gesture::Back) {
    queue.back();
    end_ = now;
    return;
  }
  from_ = to_ = somewhere(screen);
  switch (gesture_) {
    case Gesture::Tap:
      end_ = now + 0.04 + 0.16 * unit(rng_);
      break;
    case Gesture::Drag:
      to_ = somewhere(screen);
      end_ = now + 0.25 + 0.45 * unit(rng_);
      break;
    case Gesture::Rub: {
      // Back and forth across a short stroke around where the finger went down.
      float len = static_cast<float>(0.04 + 0.12 * unit(rng_)) * screen.y;
      float angle = static_cast<float>(unit(rng_) * 6.2831853);
      to_ = {std::clamp(from_.x + len * std::cos(angle), 0.0f, screen.x - 1),
             std::clamp(from_.y + len * std::sin(angle), 0.0f, screen.y - 1)};
      end_ = now + 0.4 + 0.5 * unit(rng_);
      rubs_ = 3 + 3 * unit(rng_);
      break;
    }
    case Gesture::Back:
      break;
  }
  queue.press(from_, true);
  down_ = true;
}

void Robot::beforeFrame(eng::sdl::PointerQueue& queue, eng::Vec2 screen, double now) {
  if (down_) {
    double t = std::clamp((now - start_) / std::max(1e-6, end_ - start_), 0.0, 1.0);
    double along = gesture_ == Gesture::Rub ? 0.5 - 0.5 * std::cos((now - start_) * rubs_ * 6.2831853) : t;
    eng::Vec2 at{static_cast<float>(from_.x + (to_.x - from_.x) * along),
                 static_cast<float>(from_.y + (to_.y - from_.y) * along)};
    if (now >= end_) {
      queue.release(at, true);
      down_ = false;
      nextStart_ = std::max(now + 1.0 / 30, due_);
    } else if (gesture_ != Gesture::Tap) {
      queue.move(at, true);
    }
    return;
  }
  if (now < nextStart_) return;
  begin(queue, screen, now);
  if (!down_) nextStart_ = std::max(now + 1.0 / 30, due_);
}

}  // namespace game
