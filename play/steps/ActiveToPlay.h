// A step of a play scene's chain: authored passive, made live by Active (collider, hint, animation,
// activation sound).
#pragma once
#include "platform/core/World.h"

class ActiveToPlay : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Help;
  bool ActiveAnimator = false;
  int StateAction = 0;
  bool PlayAudioFallAwake = false;
  eng::AudioClipPtr audiofall;
  eng::AudioClipPtr audio_active;

  void onStart() override;

  /// Makes the step live; may be called any number of times, each call repeats every effect.
  void Active();
  void PlayAudioFallItem();
  /// The fall sound, reached by name from the authored scene.
  void Fall();

 private:
  void playOnOwnSource(const eng::AudioClipPtr& clip);
};
