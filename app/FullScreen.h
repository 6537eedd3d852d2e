// The camera object's screen component: fixes the aspect ratio, lets scene objects hold back taps from
// the control layers behind them, shows or hides the banner for the scene, and turns the back key into
// closing the open popup or toggling the quit dialog.
#pragma once
#include <vector>

#include "platform/core/World.h"

class FullScreen : public eng::Component {
 public:
  /// The scene's quit dialog; empty in scenes without one.
  eng::Ref<eng::GameObject> DialogQuit;
  /// Whether this scene shows the banner; the end menus of a variant activity clear it at run time.
  bool EnableBanner = false;

  void onStart() override;
  void onUpdate() override;

  /// Opens the quit dialog when it is closed and closes it when it is open.
  void showQuitDialog();

  static constexpr float kAspect = 1.6666666f;

 private:
  /// The control layers found before the first frame.
  std::vector<eng::Ref<eng::Canvas>> gr;
};
