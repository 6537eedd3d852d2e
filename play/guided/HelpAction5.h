// A hint-path task whose spots change at a touch: spot "objK" takes a new sprite, its hint goes and it
// is renamed "objHelpK" (tag "objHelp"), so it counts no more. No active "obj" left: the task is done.
#pragma once
#include <vector>

#include "platform/core/World.h"
#include "play/steps/ActiveToPlay.h"

class HelpAction5 : public eng::Component {
 public:
  /// The tool, carrying a DropItem.
  eng::Ref<eng::GameObject> Parent;
  /// Spawned at completion where the template itself stands.
  eng::TemplatePtr eff;
  /// Entry k − 1 is the hint of spot k. A spot whose entry is unset keeps counting.
  std::vector<eng::Ref<eng::GameObject>> Helps;
  /// The sprite a touched spot takes.
  eng::SpritePtr imgObject;
  eng::Ref<ActiveToPlay> NextItem;

  void onOverlapStay(eng::Collider2D& other) override;
  void onUpdate() override;
  /// Activates NextItem; the task stays. A timed call 1.1 s after completion.
  void NextGr();

  bool checking() const { return Check; }

 private:
  void report(const std::string& problem);

  bool Check = false;
  bool reported = false;  // an authoring error is logged once per task, not once per physics step
};
