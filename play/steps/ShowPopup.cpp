/*
 * Runs a popup from start to removal as a chain of named calls. The opening tween leads to
 * PlayAudio, timers lead on to an optional PlayAudio2 and to ClosePopup, and the closing tween
 * ends in Next. Each link schedules the following one, so the names must match the methods
 * registered at the bottom.
 */
#include "play/steps/ShowPopup.h"

#include "audio/SoundPreference.h"

void ShowPopup::onStart() {
  eng::TweenSpec open;
  open.localScale = kOpenScale;
  open.duration = kOpenSeconds;
  open.onComplete = "PlayAudio";
  world().tween(this, &gameObject(), open);
  // Runs beside the tween: the panel appears at 0.2 seconds, while the popup grows until 0.6.
  invoke("ShowPanel", kPanelSeconds);
}

void ShowPopup::ShowPanel() {
  if (Panel) Panel->setActive(true);
}

void ShowPopup::narrate(const eng::AudioClipPtr& clip) {
  if (!soundIsOn(world()) || !clip) return;
  auto* source = gameObject().get<eng::AudioSource>();
  if (!source) return;
  source->clip = clip;
  source->loop = false;
  source->play();
}

// With two clips, time 3 and time2 2, the second narration starts 3 seconds after the first and
// closing begins 2 seconds later.
void ShowPopup::PlayAudio() {
  narrate(audio_popup);
  // The wait runs whether or not a clip played.
  invoke(audio_popup2 ? "PlayAudio2" : "ClosePopup", time);
}

void ShowPopup::PlayAudio2() {
  narrate(audio_popup2);
  invoke("ClosePopup", time2);
}

void ShowPopup::ClosePopup() {
  if (Panel) Panel->setActive(false);
  if (auto* source = gameObject().get<eng::AudioSource>()) source->stop();  // cuts a long narration off
  eng::TweenSpec close;
  close.localScale = kClosedScale;
  close.duration = kCloseSeconds;
  close.onComplete = "Next";
  world().tween(this, &gameObject(), close);
}

void ShowPopup::Next() {
  if (NextItem) {
    // The step's object is switched on before Active works on its parts.
    NextItem->gameObject().setActive(true);
    NextItem->Active();
  }
  world().destroy(&gameObject());
}

ENG_COMPONENT(ShowPopup) {
  b.field("audio_popup", &ShowPopup::audio_popup)
      .field("audio_popup2", &ShowPopup::audio_popup2)
      .field("time", &ShowPopup::time)
      .field("time2", &ShowPopup::time2)
      .field("NextItem", &ShowPopup::NextItem)
      .field("Panel", &ShowPopup::Panel)
      .method("ShowPanel", &ShowPopup::ShowPanel)
      .method("PlayAudio", &ShowPopup::PlayAudio)
      .method("PlayAudio2", &ShowPopup::PlayAudio2)
      .method("ClosePopup", &ShowPopup::ClosePopup)
      .method("Next", &ShowPopup::Next);
}
