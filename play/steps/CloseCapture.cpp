/*
 * Swaps a panel and a group for a button and asks the object BG for a click sound; unset
 * references are skipped.
 */
#include "play/steps/CloseCapture.h"

void CloseCapture::CloseCap() {
  if (Panel) Panel->setActive(false);
  if (auto* bg = world().find("BG")) bg->sendMessage("PlayAudioClick");
  if (gr) gr->setActive(false);
  if (gr_button) gr_button->setActive(true);
}

ENG_COMPONENT(CloseCapture) {
  b.field("gr", &CloseCapture::gr)
      .field("gr_button", &CloseCapture::gr_button)
      .field("Panel", &CloseCapture::Panel)
      .method("CloseCap", &CloseCapture::CloseCap);
}
