// The item-finding table's controller: picks one remaining item at random, makes only it draggable,
// shows its table entry and puts the hint over it; with no item left, the chain goes on.
#pragma once
#include <vector>

#include "play/steps/ActiveToPlay.h"

class ControlScreen : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> ItemsDrop;
  std::vector<eng::Ref<eng::GameObject>> ItemsInTable;
  eng::Ref<eng::GameObject> Help;
  eng::Ref<ActiveToPlay> playObject;
  eng::Ref<eng::GameObject> TableSelect;

  /// The hint sits this far above the picked item.
  static constexpr eng::Vec3 kHelpOffset{0, 0.6f, 0};

  void onStart() override;

  /// Picks the next item among the active objects tagged "Item", or ends the activity.
  void FindItem();
};
