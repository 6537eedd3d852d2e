#include "play/steps/Pick.h"

#include "play/drag/DropItem.h"

void Pick::onPointerUpAsButton() {
  if (world().timeScale() == 0) return;
  if (auto* bg = world().find("BG")) bg->sendMessage("PlayAudioClick");
  if (auto* display = gameObject().get<eng::SpriteRenderer>()) display->sprite = imgDone;
  if (auto* drop = gameObject().get<DropItem>()) drop->setEnabled(true);
  // The object stays; only this reaction goes, so later taps do nothing here.
  gameObject().removeComponent(this);
}

ENG_COMPONENT(Pick) { b.field("imgDone", &Pick::imgDone); }
