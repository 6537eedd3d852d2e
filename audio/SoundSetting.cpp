/*
 * Keeps the button's sprite, the stored "IsSound" value and the music of the "BG" object in step.
 * A tap reaches Setting unless time is stopped, and Setting does nothing while "Privacy" is found.
 * The preference store and "BG" may each be absent; the sprite still changes.
 */
#include "audio/SoundSetting.h"

#include "audio/Sound.h"
#include "audio/SoundPreference.h"
#include "platform/prefs/PrefStore.h"

void SoundSetting::onStart() {
  render = gameObject().get<eng::SpriteRenderer>();
  showSprite(soundIsOn(world()) ? sprite_music : sprite_nomusic);
}

void SoundSetting::onPointerEnter() { gameObject().setLocalScale({1.1f, 1.1f, 1}); }

void SoundSetting::onPointerExit() { gameObject().setLocalScale({1, 1, 1}); }

void SoundSetting::onPointerUpAsButton() {
  if (world().timeScale() != 0) Setting();
}

void SoundSetting::showSprite(const eng::SpritePtr& s) {
  // Looked up again here because Setting can be called by name before onStart has filled render.
  if (!render) render = gameObject().get<eng::SpriteRenderer>();
  if (render) render->sprite = s;
}

void SoundSetting::Setting() {
  if (world().find("Privacy")) return;
  auto* prefs = world().service<eng::PrefStore>();
  Sound* bg = eng::componentOf<Sound>(world().find("BG"));
  if (!soundIsOn(world())) {
    showSprite(sprite_music);
    // Must be stored before PlayAudioBG, which reads the preference itself and would stay silent
    // on the old value.
    if (prefs) prefs->setInt("IsSound", 0);
    if (bg) bg->PlayAudioBG();
    return;
  }
  // The click goes first, while sound is still on.
  if (bg) bg->PlayAudioClick();
  showSprite(sprite_nomusic);
  if (prefs) prefs->setInt("IsSound", 1);
  if (bg) bg->TurnoffSoundBG();
}

ENG_COMPONENT(SoundSetting) {
  b.field("sprite_music", &SoundSetting::sprite_music)
      .field("sprite_nomusic", &SoundSetting::sprite_nomusic)
      .method("Setting", &SoundSetting::Setting);
}
