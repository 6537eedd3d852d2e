// A tap step: the press reveals a character, the authored animation finishes it, the character glides
// into place and the next step is activated.
#pragma once
#include "play/steps/ActiveToPlay.h"

class ActionObject : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Char;
  eng::Ref<eng::GameObject> Help;
  eng::Ref<ActiveToPlay> NextItem;
  eng::TemplatePtr prefab;
  eng::SpritePtr img;
  eng::Ref<eng::GameObject> objectToUse;

  /// Where `Char` ends its glide, whatever this object's own position.
  static constexpr eng::Vec3 kCharRest{-0.35f, -0.79f, 0.0f};
  static constexpr float kGlideSeconds = 1.5f;

  void onPointerDown() override;

  void RunAnimation();
  void FinishAniamtion();
  void Next();
};
