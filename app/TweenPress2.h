// The springy button of TweenPress without the "Privacy" guard.
#pragma once
#include <string>

#include "platform/core/World.h"

class TweenPress2 : public eng::Component {
 public:
  bool EnableCallback = false;
  eng::Ref<eng::GameObject> OJCallback;
  std::string MessageCallback;
  float timeEff = 0.1f;
  bool DisableAnimator = false;
  bool IsPress = false;

  void onPointerUpAsButton() override;

  void Press();
  void PressUp();
  void CallBack();
  void FinishTweenPress();
};
