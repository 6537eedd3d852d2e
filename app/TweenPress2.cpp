/*
 * Runs the shrink, grow and message steps as timed calls, with IsPress dropping further taps until
 * CallBack clears it. PressUp has a single path here: once a press has begun, a popup opening
 * halfway does not hold back the message.
 */
#include "app/TweenPress2.h"

#include "app/PressAnimation.h"

void TweenPress2::onPointerUpAsButton() {
  // The pause check sits only on the tap; Press called directly or by its registered name goes
  // ahead without it.
  if (press::gamePaused(*this)) return;
  Press();
}

void TweenPress2::Press() {
  if (IsPress) return;
  if (DisableAnimator) press::stopAnimator(*this);
  IsPress = true;
  press::scaleTo(*this, 0.8f, timeEff);
  invoke("PressUp", timeEff);
}

void TweenPress2::PressUp() {
  press::scaleTo(*this, 1, timeEff);
  invoke("CallBack", timeEff);
}

void TweenPress2::CallBack() {
  IsPress = false;
  if (EnableCallback && OJCallback) OJCallback->sendMessage(MessageCallback);
}

void TweenPress2::FinishTweenPress() { IsPress = false; }

ENG_COMPONENT(TweenPress2) {
  b.field("EnableCallback", &TweenPress2::EnableCallback)
      .field("OJCallback", &TweenPress2::OJCallback)
      .field("MessageCallback", &TweenPress2::MessageCallback)
      .field("timeEff", &TweenPress2::timeEff)
      .field("DisableAnimator", &TweenPress2::DisableAnimator)
      .method("Press", &TweenPress2::Press)
      .method("PressUp", &TweenPress2::PressUp)
      .method("CallBack", &TweenPress2::CallBack)
      .method("FinishTweenPress", &TweenPress2::FinishTweenPress);
}
