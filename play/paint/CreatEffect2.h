// A part of a wiping tool: removes every "objectToIse" object it touches, shows a particle effect
// (at most one a second) while it touches "longmay" objects, and once no "objectToIse" is left sends
// the tool home and starts the next step.
#pragma once
#include "platform/core/World.h"
#include "play/steps/ActiveToPlay.h"

class CreatEffect2 : public eng::Component {
 public:
  /// Spawned at this part while it touches a "longmay" object.
  eng::TemplatePtr effParticles;
  eng::Ref<ActiveToPlay> NextItem;
  /// Spawned at the end, where the template stands.
  eng::TemplatePtr eff;
  /// The tool; it carries a DropItem.
  eng::Ref<eng::GameObject> Parent;

  static constexpr float kCoolDown = 1.0f;

  void onOverlapEnter(eng::Collider2D& other) override;
  void onOverlapStay(eng::Collider2D& other) override;
  void onUpdate() override;
  void onPointerUp() override;
  /// Ends the particle effect's cool-down; a timed call a second after an effect.
  void ActiveCreat();

 private:
  bool anyLeft() const;
  void complete(bool withSound);

  bool Creat = false;
  bool done = false;
};
