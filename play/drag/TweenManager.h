// Moves a whole object (typically one stage's group) to an authored place or back to where it stood
// at creation, over one second, and can remove it when it arrives.
#pragma once
#include "platform/core/World.h"

class TweenManager : public eng::Component {
 public:
  /// Destination of MoveToNewPosition, in the parent's coordinates.
  eng::Vec3 posNew;

  static constexpr float kMoveSeconds = 1.0f;

  void onCreate() override;

  /// With `des` set the object is removed when it arrives; the value given last decides.
  void MoveToNewPosition(bool des);
  void MoveToPositionDefault(bool des);
  void SetPositionDefault();
  void Kill();

 private:
  eng::Vec3 posDf;
  bool destroy = false;
};
