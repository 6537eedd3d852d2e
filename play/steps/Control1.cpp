/*
 * Asks BGScreen for the finish sound, then shows an effect and enables an animator, each only if
 * present.
 */
#include "play/steps/Control1.h"

void Control1::SuccessScreen() {
  if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishScreen");
  if (effFinish) effFinish->setActive(true);
  if (ani) ani->setEnabled(true);
}

ENG_COMPONENT(Control1) {
  b.field("effFinish", &Control1::effFinish)
      .field("ani", &Control1::ani)
      .method("SuccessScreen", &Control1::SuccessScreen);
}
