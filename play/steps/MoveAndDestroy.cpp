/*
 * Answers an unpaused press by showing the effect object and hiding its own, which stays in the
 * world inactive, not destroyed.
 */
#include "play/steps/MoveAndDestroy.h"

void MoveAndDestroy::onPointerDown() {
  if (world().timeScale() == 0) return;
  world().destroy(Help.get());
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
  if (eff) eff->setActive(true);
  gameObject().setActive(false);
}

ENG_COMPONENT(MoveAndDestroy) { b.field("Help", &MoveAndDestroy::Help).field("eff", &MoveAndDestroy::eff); }
