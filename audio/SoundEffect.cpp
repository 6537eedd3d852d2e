/*
 * Plays a scene's effects through the single AudioSource on its own object, so a new effect
 * replaces the clip of the one before. The named Play methods go through playSingle, which checks
 * the sound setting and the clip, and then PlayAudioStep, which loads the source and starts it.
 * Random praise makes its own checks, because it also gives way to a sound still playing.
 */
#include "audio/SoundEffect.h"

#include "platform/core/Random.h"
#include "audio/SoundPreference.h"

void SoundEffect::onStart() { PlayAudioStart(); }

void SoundEffect::playSingle(const eng::AudioClipPtr& clip, bool loop) {
  if (!soundIsOn(world()) || !clip) return;
  PlayAudioStep(clip, loop);
}

// Volume and loop are set on every play because the source is shared: after a looping effect, a
// one-shot clip would otherwise inherit the loop.
void SoundEffect::PlayAudioStep(eng::AudioClipPtr a, bool loop) {
  auto* source = gameObject().get<eng::AudioSource>();
  if (!source) return;
  source->clip = std::move(a);
  source->volume = 1.0f;
  source->loop = loop;
  source->play();
}

void SoundEffect::PlayAudioStart() { playSingle(audio_start, false); }
void SoundEffect::PlayAudioFinishScreen() { playSingle(audio_Finish, false); }
void SoundEffect::PlayAudioStar1() { playSingle(audio_star1, false); }
void SoundEffect::PlayAudioStar2() { playSingle(audio_star2, false); }
void SoundEffect::PlayAudioCap() { playSingle(audio_2, false); }
void SoundEffect::PlayAudioTiem() { playSingle(audio_tiem, false); }
// The one looping effect here; it goes on until StopAudioEffect or until another clip takes over
// the source.
void SoundEffect::PlayAudioXanuoc() { playSingle(audio_1, true); }
void SoundEffect::PlayAudioCapSucess() { playSingle(audio_2Sucess, false); }

// Plays a random clip from audio_DoneAction. If the source is busy the clip is dropped, not queued
// for later.
void SoundEffect::PlayAudioFinishAction() {
  // Draw first, on every call, so the shared generator advances the same way whatever is played.
  int index = eng::Random::range(0, static_cast<int>(audio_DoneAction.size()));
  if (!soundIsOn(world())) return;
  // An empty list has size 0, so no index passes and nothing is read from it.
  if (index < 0 || index >= static_cast<int>(audio_DoneAction.size())) return;
  const eng::AudioClipPtr& clip = audio_DoneAction[static_cast<size_t>(index)];
  if (!clip) return;
  auto* source = gameObject().get<eng::AudioSource>();
  // Praise waits its turn: it never cuts another sound of this player.
  if (!source || source->isPlaying()) return;
  PlayAudioStep(clip, false);
}

void SoundEffect::StopAudioEffect() {
  // Does not read the sound setting, so a running loop can be stopped after sound has been
  // switched off.
  if (auto* source = gameObject().get<eng::AudioSource>()) source->stop();
}

ENG_COMPONENT(SoundEffect) {
  b.field("audio_start", &SoundEffect::audio_start)
      .field("audio_Finish", &SoundEffect::audio_Finish)
      .field("audio_1", &SoundEffect::audio_1)
      .field("audio_2", &SoundEffect::audio_2)
      .field("audio_star1", &SoundEffect::audio_star1)
      .field("audio_star2", &SoundEffect::audio_star2)
      .field("audio_tiem", &SoundEffect::audio_tiem)
      .field("audio_2Sucess", &SoundEffect::audio_2Sucess)
      .field("audio_DoneAction", &SoundEffect::audio_DoneAction)
      .method("PlayAudioStart", &SoundEffect::PlayAudioStart)
      .method("PlayAudioFinishScreen", &SoundEffect::PlayAudioFinishScreen)
      .method("PlayAudioFinishAction", &SoundEffect::PlayAudioFinishAction)
      .method("PlayAudioStar1", &SoundEffect::PlayAudioStar1)
      .method("PlayAudioStar2", &SoundEffect::PlayAudioStar2)
      .method("PlayAudioCap", &SoundEffect::PlayAudioCap)
      .method("PlayAudioTiem", &SoundEffect::PlayAudioTiem)
      .method("PlayAudioXanuoc", &SoundEffect::PlayAudioXanuoc)
      .method("PlayAudioCapSucess", &SoundEffect::PlayAudioCapSucess)
      .method("StopAudioEffect", &SoundEffect::StopAudioEffect);
}
