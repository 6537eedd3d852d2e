// A popup step: grows into view, shows its panel, plays one or two narrations, shrinks away and hands
// over to the next step. Needs no input.
#pragma once
#include "play/steps/ActiveToPlay.h"

class ShowPopup : public eng::Component {
 public:
  eng::AudioClipPtr audio_popup;
  eng::AudioClipPtr audio_popup2;
  float time = 0;
  float time2 = 0;
  eng::Ref<ActiveToPlay> NextItem;
  eng::Ref<eng::GameObject> Panel;

  static constexpr eng::Vec3 kOpenScale{0.9f, 0.9f, 1};
  static constexpr eng::Vec3 kClosedScale{0, 0, 1};
  static constexpr float kOpenSeconds = 0.6f;
  static constexpr float kPanelSeconds = 0.2f;
  static constexpr float kCloseSeconds = 1.0f;

  void onStart() override;

  void ShowPanel();
  void PlayAudio();
  void PlayAudio2();
  void ClosePopup();
  void Next();

 private:
  void narrate(const eng::AudioClipPtr& clip);
};
