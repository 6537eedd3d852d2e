// Reached by name from the authored scene: praise, an effect at the character, the next step, and the
// removal of its own object.
#pragma once
#include "play/steps/ActiveToPlay.h"

class Effect1 : public eng::Component {
 public:
  eng::TemplatePtr prefab;
  eng::Ref<eng::GameObject> objectToUse;
  eng::Ref<eng::GameObject> charOb;
  eng::Ref<ActiveToPlay> NextItem;

  void FinishDo();
};
