// A tappable menu or scene button: a tap clicks through "BG" and runs the action named by MethodCallback.
#pragma once
#include <string>

#include "platform/core/World.h"

class ButtonControl : public eng::Component {
 public:
  std::string MethodCallback;
  eng::Ref<eng::GameObject> DialogExit;

  void onPointerUpAsButton() override;
  void onPointerExit() override;

  void PlayGame1();
  void PlayGame2();
  void PlayGame3();
  void PlayGame4();
  void PlayGame5();
  void PlayGame6();
  void PlayGame7();
  void ReplayGame3();
  void ReplayGame4();
  void Home();
  void Play();
  void MoreGame();
  void QuitGame();
  void CloseDialogExit();
  void HideBanner();

 private:
  /// Writes the unlock key of `level` (when it has one), then "Scene", then opens the loading scene.
  void launch(int level, bool unlocks);
};
