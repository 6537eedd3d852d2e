// A scene's effect player ("BGScreen"): start jingle, praise, success and the effects the authored
// scene triggers, all on the one audio source of its object.
#pragma once
#include <vector>

#include "platform/core/World.h"

class SoundEffect : public eng::Component {
 public:
  eng::AudioClipPtr audio_start;
  eng::AudioClipPtr audio_Finish;
  eng::AudioClipPtr audio_1;
  eng::AudioClipPtr audio_2;
  eng::AudioClipPtr audio_star1;
  eng::AudioClipPtr audio_star2;
  eng::AudioClipPtr audio_tiem;
  eng::AudioClipPtr audio_2Sucess;
  std::vector<eng::AudioClipPtr> audio_DoneAction;

  void onStart() override;

  void PlayAudioStart();
  void PlayAudioFinishScreen();
  void PlayAudioFinishAction();
  void PlayAudioStar1();
  void PlayAudioStar2();
  void PlayAudioCap();
  void PlayAudioTiem();
  void PlayAudioXanuoc();
  void PlayAudioCapSucess();
  void StopAudioEffect();
  /// Plays `a` as given, without reading the sound setting.
  void PlayAudioStep(eng::AudioClipPtr a, bool loop);

 private:
  void playSingle(const eng::AudioClipPtr& clip, bool loop);
};
