// A reading stage: picture groups shown in stages, a mouth that moves while a clip is read out, then a
// button for going on. The authored scene calls ShowGr2, ShowGr3 and Read and sets their order.
#pragma once
#include "platform/core/World.h"

class ReadMethod : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Gr2;
  eng::Ref<eng::GameObject> Gr3;
  eng::Ref<eng::GameObject> Gr4;
  float TimeSound = 0;
  eng::AudioClipPtr audio_read;
  eng::Ref<eng::Animator> mouth;
  eng::Ref<eng::GameObject> BtNext;

  static constexpr float kShow3Seconds = 0.5f;
  static constexpr float kNextSeconds = 1.0f;

  void ShowGr2();
  void ShowGr3();
  void Show3();
  /// Each call schedules its own ShowGr4.
  void Read();
  void ShowGr4();
  void Next();
};
