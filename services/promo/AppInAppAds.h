// A promotion tile of zone AC (isFirst) or ACEnd: cycles through the four quarters of the zone's grid
// picture, one a second, and a press opens the store page of the game in view. Blank while offline.
#pragma once
#include <string>

#include "platform/core/World.h"

class TestConnect;

class AppInAppAds : public eng::Component {
 public:
  /// The tile's background, shown while a game is shown.
  eng::Ref<eng::SpriteRenderer> renderBG;
  bool isFirst = false;
  /// Store id of the quarter in view.
  std::string linkConnect;

  void onCreate() override;
  void onUpdate() override;
  void onPointerDown() override;

  /// The next quarter (repeating timed call).
  void ShowAds();
  void LoadRepeat();
  void GetTimeDelayGame();
  void ResetTime();

  /// The quarter step in view, 1 to 4 (tests).
  int step() const { return numberToshow; }

 private:
  bool connected() const;
  /// Nothing in view: no sprite, no collider, no background.
  void blank();

  eng::Ref<eng::SpriteRenderer> render;
  eng::Ref<eng::BoxCollider2D> myColl;
  eng::Ref<TestConnect> Connect;
  int numberToshow = 0;
  bool IsLoadAds = false;
  float TimeDelay = 0;
  bool GetTimeDelay = false;
  float timeRun = 0;
};
