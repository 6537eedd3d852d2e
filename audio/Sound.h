// The persistent "BG" object's player: splash start, background music, click and praise sounds, and the
// touch sparkle of every scene.
#pragma once
#include <vector>

#include "platform/core/World.h"

class Sound : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> audioBG;
  std::vector<eng::AudioClipPtr> soundBG;
  eng::Ref<eng::AudioSource> audioClick;
  eng::Ref<eng::AudioSource> audio_Lumo;
  eng::Ref<eng::AudioSource> audio_beatuful;
  eng::TemplatePtr particlesTouch;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void NextScreen();
  void PlayAudioClick();
  void PlayAudioBG();
  void TurnoffSoundBG();
  void PlayAudioBeautyful();
  void SetMusicBG(int index);

};
