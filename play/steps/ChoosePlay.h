// Reached by name from the authored scene: advances the chain, starts the character's animation and
// removes its own object.
#pragma once
#include "play/steps/ActiveToPlay.h"

class ChoosePlay : public eng::Component {
 public:
  eng::Ref<eng::GameObject> HelpObject;
  eng::Ref<eng::GameObject> Char;
  eng::Ref<ActiveToPlay> NextItem;

  /// Index of the child of `Char` shown with its animation.
  static constexpr size_t kCharChild = 3;

  void ActiveInChar();
};
