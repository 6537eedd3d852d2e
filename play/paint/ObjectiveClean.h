// A tap-started cleaning: the tap places the character and shows the tool on the spot while the
// object's own animation plays; the animation's end (Finish, by name) moves the chain on.
#pragma once
#include "platform/core/World.h"
#include "play/steps/ActiveToPlay.h"
#include "play/steps/Control1.h"

class ObjectiveClean : public eng::Component {
 public:
  /// Hint removed by the tap.
  eng::Ref<eng::GameObject> Help;
  /// The character; it carries an animation controller.
  eng::Ref<eng::GameObject> Char;
  /// World position of the character during the animation.
  eng::Vec3 CharPosition;
  /// Next step; unset, the success display follows.
  eng::Ref<ActiveToPlay> NextItem;
  /// The tool shown on the spot during the animation.
  eng::Ref<eng::GameObject> objectToActivate;
  eng::Ref<Control1> Control;

  void onPointerDown() override;
  void Clean();
  /// Ends the cleaning; called by name from the authored animation.
  void Finish();
};
