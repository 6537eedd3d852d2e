// Tweens: timed interpolation of one or more properties of one object, easing out quadratically.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace eng {

struct TweenSpec {
  std::optional<Vec3> worldPosition;
  std::optional<Vec3> localPosition;
  std::optional<Vec3> localScale;
  /// End Euler angles in degrees, reached from the current angles without wrapping, so an end value
  /// 360 beyond the start makes a full turn.
  std::optional<Vec3> euler;
  /// Euler offset added to the current angles (720 makes two full turns).
  std::optional<Vec3> eulerBy;
  float duration = 1;
  /// Method of the starting component called by name when the tween completes.
  std::string onComplete;
  bool linear = false;
};

/// 1 - (1 - t)^2.
inline float easeOutQuad(float t) { return t * (2 - t); }

}  // namespace eng
