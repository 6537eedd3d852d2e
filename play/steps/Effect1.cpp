/*
 * Closes an action in one call and removes its own object last.
 */
#include "play/steps/Effect1.h"

void Effect1::FinishDo() {
  if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  if (objectToUse) objectToUse->setActive(true);
  // Needs both the template and the character; if either is missing, only the effect is skipped.
  if (prefab && charOb) world().spawn(prefab, charOb->worldPosition());
  if (NextItem) NextItem->Active();
  world().destroy(&gameObject());
}

ENG_COMPONENT(Effect1) {
  b.field("prefab", &Effect1::prefab)
      .field("objectToUse", &Effect1::objectToUse)
      .field("charOb", &Effect1::charOb)
      .field("NextItem", &Effect1::NextItem)
      .method("FinishDo", &Effect1::FinishDo);
}
