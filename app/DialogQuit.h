// The quit dialog: a full layout with a rate button and two promotion tiles while online, a small one
// with only the answer buttons otherwise. Its buttons reach QuitGame, ContinueGame and MoreGame by name.
#pragma once
#include <string>

#include "platform/core/World.h"

class TestConnect;

class DialogQuit : public eng::Component {
 public:
  /// This game's store package, shared by every dialog; set from the game's configuration at start.
  static std::string myURL;

  eng::Ref<eng::GameObject> rateButt;
  eng::Ref<eng::GameObject> bg1;
  eng::Ref<eng::GameObject> bg2;
  eng::Ref<eng::GameObject> frames;
  eng::Ref<eng::GameObject> no1;
  eng::Ref<eng::GameObject> yes1;
  eng::Ref<eng::GameObject> no2;
  eng::Ref<eng::GameObject> yes2;
  eng::Ref<eng::GameObject> img1;
  eng::Ref<eng::GameObject> img2;

  void onCreate() override;
  void onEnable() override;

  /// The small layout; a promotion tile with nothing to show calls it.
  void disableA();
  void QuitGame();
  void ContinueGame();
  /// Opens this game's own store page, where the player can rate it.
  void MoreGame();
  void OtherGame();

  static constexpr const char* kDefaultURL = "com.Tobbelwick.Quillamere";

 private:
  bool connected();
  void fullLayout();
  /// Everything but the tiles, which each caller handles its own way.
  void smallLayoutWithoutTiles();
  /// Out of the pause: time and sound run again.
  void resume();

  eng::Ref<TestConnect> Connect;
};
