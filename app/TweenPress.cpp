/*
 * Runs a press as a chain of timed calls: Press shrinks the object and schedules PressUp, which
 * grows it back and schedules CallBack, which sends the message. IsPress is held through the whole
 * chain, so further taps are dropped until it ends. With timeEff at 0.1 the message leaves about
 * 0.2 seconds after the tap.
 */
#include "app/TweenPress.h"

#include "app/PressAnimation.h"

void TweenPress::onPointerUpAsButton() {
  if (press::gamePaused(*this)) return;
  Press();
}

void TweenPress::Press() {
  if (world().find("Privacy") || IsPress) return;
  if (DisableAnimator) press::stopAnimator(*this);
  IsPress = true;
  press::scaleTo(*this, 0.8f, timeEff);
  invoke("PressUp", timeEff);
}

void TweenPress::PressUp() {
  if (world().find("Privacy")) {
    // A popup opened mid-press: grow back without acting, and take taps again once grown.
    press::scaleTo(*this, 1, timeEff);
    invoke("FinishTweenPress", timeEff);
    return;
  }
  press::scaleTo(*this, 1, timeEff);
  invoke("CallBack", timeEff);
}

void TweenPress::CallBack() {
  // Cleared before the message goes out, so a receiver that calls Press again can start a new
  // press.
  IsPress = false;
  if (EnableCallback && OJCallback) OJCallback->sendMessage(MessageCallback);
}

void TweenPress::FinishTweenPress() { IsPress = false; }

ENG_COMPONENT(TweenPress) {
  b.field("EnableCallback", &TweenPress::EnableCallback)
      .field("OJCallback", &TweenPress::OJCallback)
      .field("MessageCallback", &TweenPress::MessageCallback)
      .field("timeEff", &TweenPress::timeEff)
      .field("DisableAnimator", &TweenPress::DisableAnimator)
      .method("Press", &TweenPress::Press)
      .method("PressUp", &TweenPress::PressUp)
      .method("CallBack", &TweenPress::CallBack)
      .method("FinishTweenPress", &TweenPress::FinishTweenPress);
}
