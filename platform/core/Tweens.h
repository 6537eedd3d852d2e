// The running tweens of a world: started by components, advanced once a frame on game time, ended by
// the same rule as timed calls.
#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Tween.h"

namespace eng {

class Tweens {
 public:
  /// Starts now (game time `now`), from where the target stands.
  void start(double now, Component* owner, GameObject* target, const TweenSpec& spec);
  void kill(const GameObject* target);
  /// Only the tweens that `owner` started on `target`.
  void kill(const Component* owner, const GameObject* target);
  size_t count(const GameObject* target) const;
  /// Moves every tween to game time `now`; those that end get their last value, then their owners'
  /// completion methods run (after all have moved). `tolerance`: how far short of its end a tween ends.
  void run(double now, double tolerance);
  void clear() { running_.clear(); }

 private:
  struct Running {
    Ref<Component> owner;
    Ref<GameObject> target;
    TweenSpec spec;
    Vec3 fromWorld, fromLocal, fromScale, fromEuler, toEuler;
    double start = 0, duration = 0;  // game time
    bool over = false;
  };
  std::vector<Running> running_, done_;
};

}  // namespace eng
