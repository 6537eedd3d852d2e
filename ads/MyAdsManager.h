// The banner and the interstitial, set up once per run. Their state is shared by the whole run (static),
// so other components use the static operations without holding a manager.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/World.h"

class MyAdsManager : public eng::Component {
 public:
  // Ad unit identifiers ("ca-app-pub-" publisher "/" unit), set from the game's configuration when the
  // application starts; no scene sets them.
  static std::string BANNERID;
  static std::string INTERSTITITALID;
  /// The maker's page in the device's store.
  static std::string myURL;
  /// The current interstitial; the loading scene asks it whether it is loaded. Renewed after every close.
  static std::shared_ptr<eng::ads::Interstitial> interstitial;

  void onCreate() override;
  void onStart() override;

  static void ShowBanner();
  static void HideBanner();
  /// Shows the interstitial when it is loaded and fewer than four were shown this run.
  static void ShowInterStitial();
  static int GetNumAdsShow();
  static void ShowMoreGame();
  /// Closed event of the interstitial. Uses only the shared state: the manager that set it up may be
  /// gone with its scene by the time the player closes the ad.
  static void HandleInterstitialClosed(eng::ads::Interstitial& sender);

  /// Loads "Home" (reached by name from the splash scene).
  void NextScreen();

  /// Back to the state of a fresh run: no ads, counter 0. The identifiers stay as configured.
  static void resetForTests();

  static constexpr const char* kDefaultBannerId = "ca-app-pub-3940256099945151/2718281828";
  static constexpr const char* kDefaultInterstitialId = "ca-app-pub-3940256099945151/3141592653";
  static constexpr const char* kDefaultUrl = "market://search?q=pub:Tobbelwick";

 private:
  friend struct MyAdsManagerBinding;

  /// A new interstitial with its closed handler, loading with a fresh request.
  static void renewInterstitial(eng::ads::AdsService& ads);
  static bool inEditor();

  // Authored messages reach the static operations through these.
  void showBannerByName() { ShowBanner(); }
  void hideBannerByName() { HideBanner(); }
  void showInterStitialByName() { ShowInterStitial(); }
  void showMoreGameByName() { ShowMoreGame(); }

  static std::shared_ptr<eng::ads::BannerView> bannerView;
  static std::optional<eng::ads::AdRequest> request;
  /// The interstitial whose closed event is running lives on until the next close replaces it.
  static std::shared_ptr<eng::ads::Interstitial> closedInterstitial;
  static int numAdsShow;
};
