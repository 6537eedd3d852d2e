// A stand-in for the ad network in tests: ads load on the next update() with the outcome the test
// chose, and the test plays the player who closes the shown interstitial.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"

namespace eng::ads {

class FakeAds : public AdsService {
 public:
  enum class Kind { Banner, Interstitial };
  /// One ad handed out by create...().
  struct Unit {
    Kind kind;
    std::string unitId;
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Top;
  };

  FakeAds();
  /// Ads handed out keep working after the service is gone; their loads then never finish.
  ~FakeAds() override;

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition pos) override;
  std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
  /// Finishes the loads started before this call, then raises the closed event asked for by
  /// closeInterstitial(). A load started inside a closed event finishes in the next update().
  void update() override;
  bool interstitialShowing() const override;

  // Test controls.
  /// The outcome of the next load() of an ad of that kind; later loads succeed again.
  void setNextLoadSucceeds(Kind kind, bool ok);
  /// The player closes the shown interstitial; its closed event comes with the next update().
  /// Returns false when none is showing.
  bool closeInterstitial();

  // What the game did.
  const std::vector<Unit>& created() const;
  int createdCount(Kind kind) const;
  /// Banner show and hide calls in order: "show", "hide".
  const std::vector<std::string>& bannerCalls() const;
  /// Whether the banner created last is on screen (a new banner view shows until hidden).
  bool bannerVisible() const;
  int loadCalls(Kind kind) const;
  int interstitialsShown() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace eng::ads
