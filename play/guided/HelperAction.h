// A hint-path task whose spots fade: while the tool touches spot "helpObjK", its hint hides and the
// spot fades; a spot faded far enough goes, with its hint. No active "helpObj" left: the task is done.
#pragma once
#include <vector>

#include "platform/core/World.h"
#include "play/steps/ActiveToPlay.h"

class HelperAction : public eng::Component {
 public:
  /// The tool, carrying a DropItem.
  eng::Ref<eng::GameObject> Parent;
  /// Spawned at completion where the template itself stands.
  eng::TemplatePtr prefab;
  /// Entry k − 1 is the hint of spot k; an unset entry means that spot has no hint.
  std::vector<eng::Ref<eng::GameObject>> Helps;
  eng::Ref<ActiveToPlay> NextItem;

  static constexpr float kFadePerStep = 0.03f;
  static constexpr float kGoneAt = 0.3f;

  void onOverlapStay(eng::Collider2D& other) override;
  void onUpdate() override;
  /// Activates NextItem and removes this task's own object; a timed call 1.1 s after completion.
  void NextGr();

  /// A spot was touched and the completion test runs.
  bool checking() const { return Check; }

 private:
  bool Check = false;
  bool reported = false;  // an authoring error is logged once per task, not once per physics step
};
