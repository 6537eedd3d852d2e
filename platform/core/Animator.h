// Animation controllers: clips per value of the integer parameter "state".
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace eng {

template <class V>
struct Key {
  float time;
  V value;
};

struct AnimEvent {
  float time = 0;
  std::string method;
  Arg arg;
  /// Object whose components receive the call; empty means the clip's own object.
  Ref<GameObject> target;
  bool hasTarget = false;
};

struct AnimClip {
  float length = 1;
  bool loop = false;
  std::vector<Key<Vec3>> position, scale, rotation;  // local position, scale, Euler degrees
  std::vector<Key<Color>> color;
  std::vector<Key<float>> fill;  // a control layer picture's horizontal fill (a loading bar)
  std::vector<Key<SpritePtr>> sprite;  // stepped: each key holds until the next
  std::vector<AnimEvent> events;
};

/// Drives its object while enabled. Every write of "state" (the same value too) restarts that value's
/// clip at the next update; reactivating the object restarts the clip of the current value.
class Animator : public Component {
 public:
  float speed = 1;
  std::map<int, AnimClip> clips;

  void setInteger(const std::string& param, int value);
  int getInteger(const std::string& param) const;
  /// Time into the current clip, in seconds.
  float clipTime() const { return float(time_); }
  bool clipFinished() const { return finished_; }

  void onEnable() override;
  /// Called by the world in the animation phase.
  void advance(float dt);

 private:
  void apply(const AnimClip& c, float t);
  std::map<std::string, int> params_;
  bool restart_ = true;
  double time_ = 0;
  bool finished_ = false;
  int playing_ = 0;
};

}  // namespace eng
