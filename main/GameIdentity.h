// The identifiers the game is published under. They are set once when the application starts and last
// for the run: no scene and no component instance changes them.
#pragma once
#include <string>

namespace game {

struct GameIdentity {
  /// Ad units ("ca-app-pub-" publisher "/" unit) of the banner and the interstitial.
  std::string bannerId = "ca-app-pub-3940256099945151/2718281828";
  std::string interstitialId = "ca-app-pub-3940256099945151/3141592653";
  /// The maker's page in the device's store.
  std::string makerStorePage = "market://search?q=pub:Tobbelwick";
  /// This game's own store package; its store page is where the player rates it.
  std::string storePackage = "com.Tobbelwick.Quillamere";
  /// The maker's web host, which serves the privacy policy.
  std::string webHost = "https://www.tobbelwick.com";
};

/// Hands the identifiers to the run-wide fields that use them.
void applyIdentity(const GameIdentity& id);

}  // namespace game
