/*
 * Plays a cleaning in two halves joined by an animation. The tap calls Clean, which sets the scene
 * and enables this object's Animator; Finish later undoes the set-up and moves the chain on. The
 * character's "state" is 2 in between and 1 afterwards.
 */
#include "play/paint/ObjectiveClean.h"

namespace {
void setState(eng::GameObject* o, int state) {
  if (auto* animator = eng::componentOf<eng::Animator>(o)) animator->setInteger("state", state);
}
}  // namespace

void ObjectiveClean::onPointerDown() {
  // A tap during a pause leaves before the collider is switched off, so it does not use up the one
  // tap.
  if (world().timeScale() == 0) return;
  // One tap only.
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
  world().destroy(Help.get());
  Clean();
}

void ObjectiveClean::Clean() {
  if (Char) {
    Char->setWorldPosition(CharPosition);
    setState(Char.get(), 2);
  }
  if (objectToActivate) {
    // Moved before it is activated, so the tool does not show at its old place first.
    objectToActivate->setWorldPosition(gameObject().worldPosition());
    objectToActivate->setActive(true);
  }
  if (auto* animator = gameObject().get<eng::Animator>()) animator->setEnabled(true);
}

void ObjectiveClean::Finish() {
  setState(Char.get(), 1);
  if (objectToActivate) objectToActivate->setActive(false);
  // NextItem takes precedence; the success display is asked for only when it is unset.
  if (NextItem)
    NextItem->Active();
  else if (Control)
    Control->SuccessScreen();
  world().destroy(&gameObject());
}

ENG_COMPONENT(ObjectiveClean) {
  b.field("Help", &ObjectiveClean::Help)
      .field("Char", &ObjectiveClean::Char)
      .field("CharPosition", &ObjectiveClean::CharPosition)
      .field("NextItem", &ObjectiveClean::NextItem)
      .field("objectToActivate", &ObjectiveClean::objectToActivate)
      .field("Control", &ObjectiveClean::Control)
      .method("Clean", &ObjectiveClean::Clean)
      .method("Finish", &ObjectiveClean::Finish);
}
