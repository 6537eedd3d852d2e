/*
 * Takes one DropItem tool through two rounds of work. Touching a target disables that target, puts
 * the tool back home, shows the character and the effect, and starts a timer for NextAction or
 * NextAction2. NextAction enables the second target; NextAction2 either prepares the first target
 * for another round or reports success. Which round is current is not stored: it follows from
 * which target collider is enabled.
 */
#include "play/drag/DropPaste.h"

void DropPaste::onStart() {
  // Stays empty without a charObject or an Animator on it, so each use tests it first.
  CharAni = eng::Ref<eng::Animator>(charObject ? charObject->get<eng::Animator>() : nullptr);
  drop = eng::Ref<DropItem>(gameObject().get<DropItem>());
}

void DropPaste::onOverlapEnter(eng::Collider2D& other) {
  if (Target1 && &other == Target1.get()) {
    // Off for the whole work time, so touching it again cannot start a second timer.
    Target1->setEnabled(false);
    if (drop) {
      drop->StopMove();
      // The next drag points toward the second target.
      drop->Help2 = Help2;
      // StopMove has just switched the tool's collider off, and false keeps it off while the work
      // runs. The tool jumps home here instead of gliding.
      drop->SetPosDefaultNotMove(false);
    }
    showAt(charObject, poschar1);
    if (CharAni) {
      CharAni->setEnabled(true);
      CharAni->setInteger("state", stateRun);
    }
    showAt(cutObject, poseff1);
    invoke("NextAction", kWorkSeconds);
  } else if (Target2 && &other == Target2.get()) {
    Target2->setEnabled(false);
    if (drop) {
      drop->StopMove();
      drop->SetPosDefaultNotMove(false);
    }
    showAt(charObject, poschar2);
    // Not enabled here: the first target did that.
    if (CharAni) CharAni->setInteger("state", stateRun);
    showAt(cutObject, poseff2);
    invoke("NextAction2", kWorkSeconds);
  }
}

void DropPaste::showAt(const eng::Ref<eng::GameObject>& object, eng::Vec3 worldPosition) {
  if (!object) return;
  object->setWorldPosition(worldPosition);
  object->setActive(true);
}

void DropPaste::finishWork(const eng::Ref<eng::Collider2D>& target, const eng::Ref<eng::SpriteRenderer>& render,
                           const eng::SpritePtr& img) {
  // The finishing sound is this tool's own, not the scene's.
  gameObject().sendMessage("PlayAudioFinishAction");
  // The effect needs both a template and a target to stand on, while the picture below changes
  // without either.
  if (EffFinishAction && target) world().spawn(EffFinishAction, target->gameObject().worldPosition());
  if (render) render->sprite = img;
}

void DropPaste::NextAction() {
  finishWork(Target1, render1, img1);
  // Opens the second round. The order of the targets holds only if Target2 was disabled until now.
  if (Target2) Target2->setEnabled(true);
  if (charObject) charObject->setActive(false);
  if (cutObject) cutObject->setActive(false);
  if (auto* step = gameObject().get<ActiveToPlay>()) step->Active();
}

void DropPaste::NextAction2() {
  finishWork(Target2, render2, img2);
  if (charObject) charObject->setActive(false);
  if (cutObject) cutObject->setActive(false);
  // NextItem takes precedence: when it is set, the hint and Target1 go back to their first-round
  // state and `control` is not told of a success.
  if (NextItem) {
    if (drop) drop->Help2 = Help1;
    if (Target1) Target1->setEnabled(true);
    NextItem->Active();
  } else if (control) {
    control->SuccessScreen();
  }
}

ENG_COMPONENT(DropPaste) {
  b.field("Target1", &DropPaste::Target1)
      .field("Target2", &DropPaste::Target2)
      .field("cutObject", &DropPaste::cutObject)
      .field("charObject", &DropPaste::charObject)
      .field("EffFinishAction", &DropPaste::EffFinishAction)
      .field("Help1", &DropPaste::Help1)
      .field("Help2", &DropPaste::Help2)
      .field("render1", &DropPaste::render1)
      .field("render2", &DropPaste::render2)
      .field("img1", &DropPaste::img1)
      .field("img2", &DropPaste::img2)
      .field("stateRun", &DropPaste::stateRun)
      .field("poseff1", &DropPaste::poseff1)
      .field("poseff2", &DropPaste::poseff2)
      .field("poschar1", &DropPaste::poschar1)
      .field("poschar2", &DropPaste::poschar2)
      .field("NextItem", &DropPaste::NextItem)
      .field("control", &DropPaste::control)
      .method("NextAction", &DropPaste::NextAction)
      .method("NextAction2", &DropPaste::NextAction2);
}
