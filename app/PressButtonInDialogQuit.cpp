#include "app/PressButtonInDialogQuit.h"

void PressButtonInDialogQuit::onPointerDown() {
  // No time-scale guard: the dialog's buttons are what ends the pause.
  if (OJReceive) OJReceive->sendMessage(mess);
}

ENG_COMPONENT(PressButtonInDialogQuit) {
  b.field("mess", &PressButtonInDialogQuit::mess).field("OJReceive", &PressButtonInDialogQuit::OJReceive);
}
