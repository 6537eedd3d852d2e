/*
 * Runs a drag around the flag `moving`: a press inside the collider sets it, each unpaused update
 * then puts the object under the pointer, and a release or StopMove clears it. A release goes
 * through RestorePosition, which glides home with the collider off until the timed FinishBack
 * turns it on and undoes the pick-up. SetPosDefault and SetPosDefaultNotMove instead restore
 * sprite and draw order at once and leave the collider to their argument. These restores depend on
 * the resting look recorded in onCreate.
 */
#include "play/drag/DropItem.h"

void DropItem::onCreate() {
  eng::GameObject& o = gameObject();
  // The resting sprite and box are saved only under this flag, and restoreSprite tests the same
  // one. Turning it on after creation would restore values that were not saved.
  if (ChangeSpriteOnMouseDown) {
    if (auto* display = o.get<eng::SpriteRenderer>()) Sprite_Up = display->sprite;
    if (auto* box = o.get<eng::BoxCollider2D>()) BoxSize_Up = box->size;
  }
  animator = eng::Ref<eng::Animator>(o.get<eng::Animator>());
  if (auto* renderer = o.get<eng::Renderer>()) layerDefault = renderer->sortingOrder;
}

void DropItem::onUpdate() {
  if (world().timeScale() == 0) return;
  const eng::InputState& input = world().input();
  auto* collider = gameObject().get<eng::Collider2D>();
  if (input.pressed && collider && collider->containsPoint(world().pointerWorld().xy())) pickUp();
  if (moving) {
    eng::Vec3 p = world().pointerWorld();
    // No grab offset: the item's centre jumps to the finger.
    gameObject().setWorldPosition({p.x, p.y, gameObject().worldPosition().z});
  }
  // Runs after the move above, so in the frame of the release the item still reaches the last
  // pointer position before it starts home.
  if (input.released && moving) {
    moving = false;
    RestorePosition();
  }
}

void DropItem::pickUp() {
  if (Help1) Help1->setActive(false);
  if (Help2) Help2->setActive(true);
  if (auto* bg = world().find("BG")) bg->sendMessage("PlayAudioClick");
  if (SetStateAnimationWhenDrap && animator) animator->setInteger("state", StateAnimationWhenDrap);
  // Another type would still get the hints, the click and the animation state, but it would not be
  // dragged or raised.
  if (typeAction != TypeAction::Drop) return;
  if (Shadow) Shadow->setActive(false);
  moving = true;
  // Picked up on its way home: its own glide would pull it away from the finger.
  world().killTweens(this, &gameObject());
  // Added to the current order, while the restore sets layerDefault: with an order of 2 and
  // layerDrap 10 the item draws at 12 and returns to 2.
  if (auto* renderer = gameObject().get<eng::Renderer>()) renderer->sortingOrder += layerDrap;
  for (auto& child : OJChild) {
    if (!child) continue;
    auto* renderer = child->get<eng::Renderer>();
    if (!renderer) continue;
    renderer->sortingOrder += layerDrap;
    // One entry per raise, so repeated pick-ups without a restore still balance: a child at 3 with
    // layerDrap 10 goes to 13, then 23, and two entries bring it back to 3.
    raised.push_back({eng::Ref<eng::Renderer>(renderer), layerDrap});
  }
}

// Handles just the pressed look. The drag itself starts in pickUp, which onUpdate calls from the
// polled input.
void DropItem::onPointerDown() {
  if (world().timeScale() == 0 || !ChangeSpriteOnMouseDown) return;
  auto* collider = gameObject().get<eng::Collider2D>();
  if (!collider || !collider->enabled()) return;
  if (auto* display = gameObject().get<eng::SpriteRenderer>()) display->sprite = Sprite_Down;
  if (auto* box = gameObject().get<eng::BoxCollider2D>()) box->size = BoxSize_Down;
}

void DropItem::onPointerUp() {
  // After a drop the activity has switched the collider off: the pressed look stays until it sends
  // the item home.
  auto* collider = gameObject().get<eng::Collider2D>();
  if (collider && collider->enabled()) restoreSprite();
}

void DropItem::glideHome() {
  eng::TweenSpec home;
  // Home is relative to the parent, unlike the drag, which sets world positions.
  home.localPosition = positionDefaultToUse;
  home.duration = kReturnSeconds;
  world().tween(this, &gameObject(), home);
}

void DropItem::RestorePosition() {
  glideHome();
  // The delay equals the glide's duration, so the item is due home when FinishBack runs.
  invoke("FinishBack", kReturnSeconds);
  // Off while it glides, so it neither gets picked up nor lands on a target on the way.
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
}

void DropItem::FinishBack() {
  // Comes before the test of `moving`, because a drag begun in the meantime needs the collider to
  // touch a target.
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(true);
  if (moving) return;  // picked up again on the way home
  if (Shadow) Shadow->setActive(true);
  if (typeAction == TypeAction::Drop) {
    if (Help1) Help1->setActive(true);
    if (Help2) Help2->setActive(false);
    if (SetStateAnimationWhenDrap && animator) animator->setInteger("state", StateAniDefault);
  }
  restoreSortingOrders();
}

void DropItem::restoreSprite() {
  if (!ChangeSpriteOnMouseDown) return;
  if (auto* display = gameObject().get<eng::SpriteRenderer>()) display->sprite = Sprite_Up;
  if (auto* box = gameObject().get<eng::BoxCollider2D>()) box->size = BoxSize_Up;
}

void DropItem::restoreSortingOrders() {
  if (auto* renderer = gameObject().get<eng::Renderer>()) renderer->sortingOrder = layerDefault;
  // Only what a pick-up raised comes down again: restores without a pick-up between them must not
  // push the children below their authored order, behind the scene.
  for (auto& r : raised)
    if (r.renderer) r.renderer->sortingOrder -= r.by;
  raised.clear();
}

// Clearing `moving` also keeps the later release from calling RestorePosition, so the caller has
// to send the item home or remove it.
void DropItem::StopMove() {
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(false);
  moving = false;
  if (Help2) Help2->setActive(false);
}

void DropItem::restoreHome(bool activeCollider) {
  // False leaves the collider as it is; it does not switch it off.
  if (activeCollider)
    if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(true);
  if (Shadow) Shadow->setActive(true);
}

// Schedules no FinishBack, unlike RestorePosition, so the hints and the animator state stay as
// they are.
void DropItem::SetPosDefault(bool activeCollider) {
  restoreSprite();
  restoreSortingOrders();
  glideHome();
  restoreHome(activeCollider);
}

void DropItem::SetPosDefaultNotMove(bool activeCollider) {
  restoreSprite();
  restoreSortingOrders();
  gameObject().setLocalPosition(positionDefaultToUse);
  restoreHome(activeCollider);
}

void DropItem::RemoveHelp() {
  world().destroy(Help1.get());
  world().destroy(Help2.get());
}

ENG_COMPONENT(DropItem) {
  b.field("typeAction", &DropItem::typeAction)
      .field("StateAniDefault", &DropItem::StateAniDefault)
      .field("Help1", &DropItem::Help1)
      .field("Help2", &DropItem::Help2)
      .field("SetStateAnimationWhenDrap", &DropItem::SetStateAnimationWhenDrap)
      .field("StateAnimationWhenDrap", &DropItem::StateAnimationWhenDrap)
      .field("positionDefaultToUse", &DropItem::positionDefaultToUse)
      .field("ChangeSpriteOnMouseDown", &DropItem::ChangeSpriteOnMouseDown)
      .field("Sprite_Down", &DropItem::Sprite_Down)
      .field("BoxSize_Down", &DropItem::BoxSize_Down)
      .field("layerDrap", &DropItem::layerDrap)
      .field("OJChild", &DropItem::OJChild)
      .field("Shadow", &DropItem::Shadow)
      .method("StopMove", &DropItem::StopMove)
      .method("SetPosDefault", &DropItem::SetPosDefault)
      .method("SetPosDefaultNotMove", &DropItem::SetPosDefaultNotMove)
      .method("RemoveHelp", &DropItem::RemoveHelp)
      .method("RestorePosition", &DropItem::RestorePosition)
      .method("FinishBack", &DropItem::FinishBack);
}
