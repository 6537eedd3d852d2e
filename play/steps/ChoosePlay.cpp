/*
 * Hands the chain on in a single call, with its own object destroyed last because the lines before
 * still use it.
 */
#include "play/steps/ChoosePlay.h"

void ChoosePlay::ActiveInChar() {
  // Without a next step the rest still runs, removal included.
  if (NextItem) NextItem->Active();
  world().destroy(HelpObject.get());
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
  if (Char) {
    if (auto* animator = Char->get<eng::Animator>()) animator->setInteger("state", 1);
    if (auto* shown = Char->child(kCharChild)) shown->setActive(true);
  }
  world().destroy(&gameObject());
}

ENG_COMPONENT(ChoosePlay) {
  b.field("HelpObject", &ChoosePlay::HelpObject)
      .field("Char", &ChoosePlay::Char)
      .field("NextItem", &ChoosePlay::NextItem)
      .method("ActiveInChar", &ChoosePlay::ActiveInChar);
}
