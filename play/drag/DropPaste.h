// A tool used on two targets in turn: at each one the tool goes home while a character and a working
// effect play for a while, then a finishing effect and a changed picture; after the second target the
// chain advances or the success display is shown.
#pragma once
#include "play/drag/DropItem.h"
#include "play/steps/ActiveToPlay.h"
#include "play/steps/Control1.h"

class DropPaste : public eng::Component {
 public:
  eng::Ref<eng::Collider2D> Target1;
  eng::Ref<eng::Collider2D> Target2;
  eng::Ref<eng::GameObject> cutObject;
  eng::Ref<eng::GameObject> charObject;
  eng::TemplatePtr EffFinishAction;
  eng::Ref<eng::GameObject> Help1;
  eng::Ref<eng::GameObject> Help2;
  eng::Ref<eng::SpriteRenderer> render1;
  eng::Ref<eng::SpriteRenderer> render2;
  eng::SpritePtr img1;
  eng::SpritePtr img2;
  int stateRun = 0;
  eng::Vec3 poseff1, poseff2;
  eng::Vec3 poschar1, poschar2;
  eng::Ref<ActiveToPlay> NextItem;
  eng::Ref<Control1> control;

  /// Game seconds of work at each target.
  static constexpr float kWorkSeconds = 5.0f;

  void onStart() override;
  void onOverlapEnter(eng::Collider2D& other) override;

  void NextAction();
  void NextAction2();

 private:
  static void showAt(const eng::Ref<eng::GameObject>& object, eng::Vec3 worldPosition);
  void finishWork(const eng::Ref<eng::Collider2D>& target, const eng::Ref<eng::SpriteRenderer>& render,
                  const eng::SpritePtr& img);

  eng::Ref<eng::Animator> CharAni;
  eng::Ref<DropItem> drop;
};
