// Changes a variant piece with an animation: the variant steps on at the animation's midpoint.
#pragma once
#include "platform/core/World.h"

class ItemManager;

class CreatAnimation : public eng::Component {
 public:
  /// Spawned where the template itself stands.
  eng::TemplatePtr animation;
  /// Seconds the animation lasts.
  float timeAni = 1;
  eng::Ref<ItemManager> item;
  /// Hide OJNeedInvisible while the animation plays.
  bool InvisibleOJ = false;
  eng::Ref<eng::GameObject> OJNeedInvisible;

  void CreatAni();
  void VisibleOJ();
  void Show();

 private:
  bool Created = false;
};
