// The sound button: switches all game sound on or off ("IsSound") and starts or stops the music of "BG".
#pragma once
#include "platform/core/World.h"

class SoundSetting : public eng::Component {
 public:
  eng::SpritePtr sprite_music;
  eng::SpritePtr sprite_nomusic;

  void onStart() override;
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerUpAsButton() override;

  /// The toggle itself.
  void Setting();

 private:
  void showSprite(const eng::SpritePtr& s);
  eng::Ref<eng::SpriteRenderer> render;
};
