#include "play/steps/ShowHelps.h"

void ShowHelps::showAll(bool on) {
  for (auto& help : Helps)
    if (help) help->setActive(on);
}

void ShowHelps::onPointerDown() {
  if (world().timeScale() == 0) return;
  showAll(true);
}

void ShowHelps::onPointerUp() { showAll(false); }

ENG_COMPONENT(ShowHelps) { b.field("Helps", &ShowHelps::Helps); }
