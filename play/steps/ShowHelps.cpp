/*
 * Ties a set of hints to a press, with showing_ remembering whether this object put them up.
 */
#include "play/steps/ShowHelps.h"

void ShowHelps::showAll(bool on) {
  showing_ = on;
  for (auto& help : Helps)
    if (help) help->setActive(on);
}

void ShowHelps::onPointerDown() {
  if (world().timeScale() == 0) return;
  showAll(true);
}

void ShowHelps::onPointerUp() { showAll(false); }

void ShowHelps::onDisable() {
  // Hints it has not shown are left alone.
  if (showing_) showAll(false);
}

void ShowHelps::onDestroy() {
  if (showing_) showAll(false);
}

ENG_COMPONENT(ShowHelps) { b.field("Helps", &ShowHelps::Helps); }
