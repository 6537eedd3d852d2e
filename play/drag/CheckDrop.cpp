/*
 * Waits for contact with Target alone, then ends the drag through DropItem, shows item, runs
 * NextItem with its ActionObject enabled, and lastly destroys its own object.
 */
#include "play/drag/CheckDrop.h"

#include "play/drag/DropItem.h"
#include "play/steps/ActionObject.h"

void CheckDrop::onOverlapEnter(eng::Collider2D& other) {
  if (!Target || &other != Target.get()) return;
  if (auto* drop = gameObject().get<DropItem>()) drop->StopMove();
  if (item) item->setActive(true);
  if (NextItem) {
    NextItem->Active();
    if (auto* tap = NextItem->gameObject().get<ActionObject>()) tap->setEnabled(true);
  }
  world().destroy(&gameObject());
}

ENG_COMPONENT(CheckDrop) {
  b.field("Target", &CheckDrop::Target).field("item", &CheckDrop::item).field("NextItem", &CheckDrop::NextItem);
}
