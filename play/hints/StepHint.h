// The help a stuck child gets on one step of a level: the tool, where it goes or what it rubs, and what
// is done there. The level's GhostHand keeps the clock and shows the help; this is what a step carries.
#pragma once
#include <vector>

#include "platform/core/World.h"

class GhostHand;

class StepHint : public eng::Component {
 public:
  enum class Action { Drag = 0, Rub = 1, Tap = 2 };

  /// The level's ghost hand, which shows this help while the step waits.
  eng::Ref<GhostHand> ghost;
  /// The tool's working point (a brush's bristles), which must reach the target; unset: the point the
  /// finger holds, the tool's own position.
  eng::Ref<eng::GameObject> tip;
  /// Where the tool goes, or what it rubs, in the order the child meets them; a target that is gone,
  /// switched off or whose collider is off is done or not yet due, and the next one is shown. An entry
  /// with no picture or collider of its own stands for its children (a group of crumbs). A tap with
  /// no target taps the tool.
  std::vector<eng::Ref<eng::GameObject>> targets;
  Action action = Action::Drag;
  /// The wrapper above the step's hint (its parent), which pulses about the hint's place: the hint
  /// itself is shown, hidden and moved by the game's own components. May be empty.
  eng::Ref<eng::GameObject> pulse;
  /// Spoken once when the pulse starts. May be empty.
  eng::AudioClipPtr prompt;
  /// The step is over once this object shows (for a step whose tool stays live, such as a choice
  /// button that can be tapped again). May be empty.
  eng::Ref<eng::GameObject> until;

  void onEnable() override;

  /// The step waits for the child: the tool is there and live (for a drag, its DropItem on; for a tap
  /// of a tool that has one, still off), the step is not over, and something is left to do.
  bool armed() const;
  /// What is dragged, rubbed with or tapped: the object that carries the step.
  eng::GameObject* toolObject() const;
  /// The target the help shows now (the tool itself for a tap without targets); null when none is left.
  eng::GameObject* currentTarget() const;
  /// The tool's working point relative to the point the finger holds, in world units.
  eng::Vec2 tipOffset() const;

 private:
  friend class GhostHand;
  bool wasArmed_ = false;
  double armedSince_ = 0;  // game time
};
