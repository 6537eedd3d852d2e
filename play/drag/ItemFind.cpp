/*
 * Resets the colour of the sprite on its own object, if any.
 */
#include "play/drag/ItemFind.h"

void ItemFind::Finish() {
  if (auto* display = gameObject().get<eng::SpriteRenderer>()) display->color = {1, 1, 1, 1};
}

ENG_COMPONENT(ItemFind) { b.method("Finish", &ItemFind::Finish); }
