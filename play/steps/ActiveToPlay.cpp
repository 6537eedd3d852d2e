/*
 * Turns a waiting step on in one call: hint, collider, optional animator, then sound. Both clips,
 * activation and fall, go through one helper that plays them on the step's own AudioSource.
 */
#include "play/steps/ActiveToPlay.h"

#include "audio/SoundPreference.h"

void ActiveToPlay::onStart() {
  if (PlayAudioFallAwake) PlayAudioFallItem();
}

void ActiveToPlay::Active() {
  if (Help) Help->setActive(true);
  if (auto* collider = gameObject().get<eng::Collider2D>()) collider->setEnabled(true);
  // The animator is enabled before its state is set. Without the flag or the component both are
  // skipped, and the activation sound still plays.
  if (ActiveAnimator) {
    if (auto* animator = gameObject().get<eng::Animator>()) {
      animator->setEnabled(true);
      animator->setInteger("state", StateAction);
    }
  }
  playOnOwnSource(audio_active);
}

void ActiveToPlay::PlayAudioFallItem() { playOnOwnSource(audiofall); }

// Plays the same clip as the start-up path.
void ActiveToPlay::Fall() { PlayAudioFallItem(); }

void ActiveToPlay::playOnOwnSource(const eng::AudioClipPtr& clip) {
  playOnce(world(), gameObject().get<eng::AudioSource>(), clip);
}

ENG_COMPONENT(ActiveToPlay) {
  b.field("Help", &ActiveToPlay::Help)
      .field("ActiveAnimator", &ActiveToPlay::ActiveAnimator)
      .field("StateAction", &ActiveToPlay::StateAction)
      .field("PlayAudioFallAwake", &ActiveToPlay::PlayAudioFallAwake)
      .field("audiofall", &ActiveToPlay::audiofall)
      .field("audio_active", &ActiveToPlay::audio_active)
      .method("Active", &ActiveToPlay::Active)
      .method("PlayAudioFallItem", &ActiveToPlay::PlayAudioFallItem)
      .method("Fall", &ActiveToPlay::Fall);
}
