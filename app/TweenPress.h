// A springy button: a tap shrinks the object, grows it back and only then sends its message. It ignores
// taps while an object named "Privacy" is active.
#pragma once
#include <string>

#include "platform/core/World.h"

class TweenPress : public eng::Component {
 public:
  bool EnableCallback = false;
  eng::Ref<eng::GameObject> OJCallback;
  std::string MessageCallback;
  /// Seconds of each half of the press animation.
  float timeEff = 0.1f;
  /// Stops the object's own animation at the first press.
  bool DisableAnimator = false;
  /// From the start of a press until its end.
  bool IsPress = false;

  void onPointerUpAsButton() override;

  void Press();
  void PressUp();
  void CallBack();
  void FinishTweenPress();
};
