#include "audio/Sound.h"

#include "audio/SoundPreference.h"

void Sound::onCreate() { gameObject().keepAcrossScenes(); }

void Sound::onStart() {
  if (soundIsOn(world()) && audio_Lumo) audio_Lumo->play();
  // The menu follows whatever the sound setting is.
  invoke("NextScreen", 5.0f);
}

void Sound::onUpdate() {
  // Runs whatever the time scale: the sparkle answers taps also under the quit dialog.
  if (!world().input().pressed || !particlesTouch) return;
  world().spawn(particlesTouch, world().pointerWorld());
}

void Sound::NextScreen() {
  PlayAudioBG();
  world().loadScene("Home");
}

void Sound::PlayAudioClick() {
  if (soundIsOn(world()) && audioClick) audioClick->play();
}

void Sound::PlayAudioBG() {
  if (soundIsOn(world()) && audioBG) audioBG->play();
}

void Sound::TurnoffSoundBG() {
  if (audioBG) audioBG->stop();
}

void Sound::PlayAudioBeautyful() {
  if (!audio_beatuful) return;
  if (soundIsOn(world()) && !audio_beatuful->isPlaying()) audio_beatuful->play();
}

void Sound::SetMusicBG(int index) {
  if (!audioBG || index < 0 || index >= static_cast<int>(soundBG.size())) return;
  // The track changes even with sound off, so switching sound on later plays the new one.
  audioBG->clip = soundBG[static_cast<size_t>(index)];
  if (soundIsOn(world())) audioBG->play();
}

ENG_COMPONENT(Sound) {
  b.field("audioBG", &Sound::audioBG)
      .field("soundBG", &Sound::soundBG)
      .field("audioClick", &Sound::audioClick)
      .field("audio_Lumo", &Sound::audio_Lumo)
      .field("audio_beatuful", &Sound::audio_beatuful)
      .field("particlesTouch", &Sound::particlesTouch)
      .method("NextScreen", &Sound::NextScreen)
      .method("PlayAudioClick", &Sound::PlayAudioClick)
      .method("PlayAudioBG", &Sound::PlayAudioBG)
      .method("TurnoffSoundBG", &Sound::TurnoffSoundBG)
      .method("PlayAudioBeautyful", &Sound::PlayAudioBeautyful)
      .method("SetMusicBG", &Sound::SetMusicBG);
}
