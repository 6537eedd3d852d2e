/*
 * Forwards each unpaused press to the step it refers to.
 */
#include "play/steps/CreateAction.h"

void CreateAction::onPointerDown() {
  if (world().timeScale() == 0) return;
  if (Duachuot) Duachuot->Active();
}

ENG_COMPONENT(CreateAction) { b.field("Duachuot", &CreateAction::Duachuot); }
