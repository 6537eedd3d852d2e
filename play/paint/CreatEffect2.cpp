#include "play/paint/CreatEffect2.h"

#include "play/drag/DropItem.h"

namespace {
const char* const kWiped = "objectToIse";
const char* const kSparkles = "longmay";
}  // namespace

void CreatEffect2::onOverlapEnter(eng::Collider2D& other) {
  if (other.gameObject().name() == kWiped) world().destroy(&other.gameObject());
}

void CreatEffect2::onOverlapStay(eng::Collider2D& other) {
  if (other.gameObject().tag() != kSparkles || Creat) return;
  Creat = true;
  invoke("ActiveCreat", kCoolDown);
  if (effParticles) world().spawn(effParticles, gameObject().worldPosition());
}

void CreatEffect2::ActiveCreat() { Creat = false; }

// An object wiped this frame is still found until the frame ends, so completion comes the frame after.
bool CreatEffect2::anyLeft() const { return world().find(kWiped) != nullptr; }

void CreatEffect2::onUpdate() {
  if (world().timeScale() == 0 || anyLeft()) return;
  complete(true);
}

void CreatEffect2::onPointerUp() {
  auto* collider = gameObject().get<eng::Collider2D>();
  if (!collider || !collider->enabled() || anyLeft()) return;
  complete(false);
}

void CreatEffect2::complete(bool withSound) {
  // Removal waits for the frame's end: a release and the every-frame test must not both complete.
  if (done) return;
  done = true;
  if (withSound)
    if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
  if (auto* drop = eng::componentOf<DropItem>(Parent.get())) {
    drop->StopMove();
    drop->SetPosDefault(false);
  }
  if (eff) world().spawn(eff);
  if (NextItem) NextItem->Active();
  world().destroy(&gameObject());
}

ENG_COMPONENT(CreatEffect2) {
  b.field("effParticles", &CreatEffect2::effParticles)
      .field("NextItem", &CreatEffect2::NextItem)
      .field("eff", &CreatEffect2::eff)
      .field("Parent", &CreatEffect2::Parent)
      .method("ActiveCreat", &CreatEffect2::ActiveCreat);
}
