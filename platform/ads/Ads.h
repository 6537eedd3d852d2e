// The advertising service as the ad manager sees it: one banner view and interstitials.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

/// An ad request; the game configures no options.
struct AdRequest {};

enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& r) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool visible() const = 0;
  virtual bool loaded() const = 0;
};

class Interstitial {
 public:
  virtual ~Interstitial() = default;
  virtual void load(const AdRequest& r) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  /// Raised on the game thread when the player closes the shown interstitial. The handler must not
  /// depend on the component that showed it: that component's scene may be gone by then.
  std::function<void(Interstitial& sender)> onClosed;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition pos) = 0;
  virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
  /// Once a frame on the game thread: finishes loads and delivers closed events.
  virtual void update() = 0;
  /// The shown interstitial covers the screen and takes the pointer until it is closed.
  virtual bool interstitialShowing() const = 0;
};

}  // namespace eng::ads
