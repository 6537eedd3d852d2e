// One of the quit dialog's two promotion tiles: shows a zone-B game each time the dialog asks, and a
// press opens that game's store page. With nothing to show it switches the dialog to its small layout.
#pragma once
#include <string>

#include "platform/core/World.h"

class TestConnect;

class AppInAppAdsZoneB : public eng::Component {
 public:
  /// Store id of the game in view.
  std::string linkConnect;
  /// Authored, not read.
  float timeCheck = 0;

  void onCreate() override;
  void onPointerDown() override;

  /// Picks and shows a zone-B game; the dialog calls it on each tile in turn.
  void ShowAds();
  /// Picture and collider off.
  void disableShit();
  void GetTimeDelayGame();
  void ResetTime();

 private:
  /// The dialog asks before the tile's own creation has run: take whatever is missing.
  void fetchParts();

  eng::Ref<eng::SpriteRenderer> render;
  eng::Ref<eng::BoxCollider2D> myColl;
  eng::Ref<TestConnect> Connect;
  bool CheckShow = false;
  float TimeDelay = 0;
  bool GetTimeDelay = false;
  // Kept under their names; nothing reads them.
  [[maybe_unused]] float timeRun = 0;
  [[maybe_unused]] bool IsLoadAds = false;
  [[maybe_unused]] bool Repeat = false;
  [[maybe_unused]] int indexTest = 0;
};
