/*
 * Uses the item's own collider as the switch for an attempt: while it is off, the update, overlap
 * and pointer-up handlers do nothing. Reaching a target or letting go puts the item back home, and
 * the collider then waits to be enabled from elsewhere. The two finish flags add up over the
 * attempts, so the targets can be reached in either order, and FinishItem ends the activity once
 * both are set.
 */
#include "play/guided/HelpAction3.h"

namespace {
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  // A hint destroyed in `reach` is passed here again by hideTargetHints within the same call,
  // hence the test for pending removal.
  if (o && !o->pendingRemoval()) o->setActive(on);
}
}  // namespace

// Home is a world position, so it does not follow a parent that moves later.
void HelpAction3::onCreate() { positionDefaultToUse = gameObject().worldPosition(); }

bool HelpAction3::colliderOn() const {
  auto* c = gameObject().get<eng::Collider2D>();
  return c && c->enabled();
}

void HelpAction3::setColliderOn(bool on) {
  if (auto* c = gameObject().get<eng::Collider2D>()) c->setEnabled(on);
}

void HelpAction3::hideTargetHints() {
  show(HelpEnd1, false);
  show(HelpEnd2, false);
}

void HelpAction3::onUpdate() {
  if (world().timeScale() == 0 || !colliderOn()) return;
  const eng::Vec3 p = world().pointerWorld();
  // The collider can be used without a null test because colliderOn has just found it.
  if (gameObject().get<eng::Collider2D>()->containsPoint(p.xy())) {
    show(HelpBegin, false);
    show(HelpEnd1, true);
    show(HelpEnd2, true);
  }
  // Pressed or not: the item is live only during an attempt, and the finger is on it then.
  gameObject().setWorldPosition({p.x, p.y, gameObject().worldPosition().z});
}

// Disabling the target keeps it from being reached twice, and enabling its sprite shows the item
// in place there. The hint goes for good, as this target needs no further attempt.
void HelpAction3::reach(eng::Collider2D& target, eng::Ref<eng::GameObject>& hint, bool& done) {
  target.setEnabled(false);
  if (auto* display = target.gameObject().get<eng::SpriteRenderer>()) display->setEnabled(true);
  gameObject().setWorldPosition(positionDefaultToUse);
  setColliderOn(false);
  if (hint) world().destroy(hint.get());
  done = true;
}

void HelpAction3::onOverlapEnter(eng::Collider2D& other) {
  // Reaching one target turns the collider off; a second contact of the same physics step is void.
  if (!colliderOn()) return;
  if (Target1 == &other) reach(other, HelpEnd1, FinishAction1);
  else if (Target2 == &other) reach(other, HelpEnd2, FinishAction2);
  else return;
  FinishItem();
  hideTargetHints();
}

void HelpAction3::onPointerUp() {
  if (!colliderOn()) return;
  gameObject().setWorldPosition(positionDefaultToUse);
  hideTargetHints();
  if (FinishAction1 && FinishAction2) return;
  show(HelpBegin, true);
  setColliderOn(false);
}

void HelpAction3::FinishItem() {
  if (FinishAction1 && FinishAction2) {
    if (auto* screen = world().find("BGScreen")) screen->sendMessage("PlayAudioFinishAction");
    if (firework) world().spawn(firework);
    // The targets stay visible during this delay, until NextGroup removes them.
    invoke("NextGroup", kGroupDelay);
    return;
  }
  // One target is still open, so the home hint returns for the next attempt.
  show(HelpBegin, true);
  setColliderOn(false);
}

void HelpAction3::NextGroup() {
  if (Target1) world().destroy(&Target1->gameObject());
  if (Target2) world().destroy(&Target2->gameObject());
}

ENG_COMPONENT(HelpAction3) {
  b.field("HelpBegin", &HelpAction3::HelpBegin)
      .field("HelpEnd1", &HelpAction3::HelpEnd1)
      .field("HelpEnd2", &HelpAction3::HelpEnd2)
      .field("Target1", &HelpAction3::Target1)
      .field("Target2", &HelpAction3::Target2)
      .field("FinishAction1", &HelpAction3::FinishAction1)
      .field("FinishAction2", &HelpAction3::FinishAction2)
      .field("firework", &HelpAction3::firework)
      .method("FinishItem", &HelpAction3::FinishItem)
      .method("NextGroup", &HelpAction3::NextGroup);
}
