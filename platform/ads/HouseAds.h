// The advertising service of desktop builds: house ads for the maker's other games, whose pictures
// come from the maker's server. The banner and the interstitial belong to the platform, above every
// scene; the window runner draws them from overlay() and routes the pointer through handlePointer().
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"
#include "platform/core/World.h"
#include "platform/net/Web.h"

namespace eng {
class Device;
}

namespace eng::ads {

/// Where the creatives are, relative to the server's base address.
struct HouseAdsConfig {
  /// Served for every banner unit not listed in unitPaths.
  std::string bannerPath = "/ads/banner.svg";
  /// Served for every interstitial unit not listed in unitPaths.
  std::string interstitialPath = "/ads/interstitial.svg";
  /// Ad unit id to creative path, for units that need their own picture.
  std::map<std::string, std::string> unitPaths;
  /// Screen size in pixels, when it is known before the first overlay() (which tells the service
  /// the real one, as do handlePointer() and filterInput()). An interstitial larger than the screen is
  /// rasterised at screen size, a banner at most at the screen's height (its width always spans the
  /// screen). Zero: not known yet; creatives asked for meanwhile are fetched once it is, and one that
  /// arrives fitted to a screen that has changed since is fetched again for the new one.
  Vec2 screenSize{0, 0};
  /// The advertiser's link, which a tap on the interstitial's picture asks the device to open: the
  /// house ads are the maker's own, so the runner passes its page in the store (GameIdentity).
  /// Empty: the picture opens nothing.
  std::string interstitialLink;
  /// Largest creative body. The maker's creatives are a few kilobytes; an SVG of this size can
  /// already take a long time to rasterise (the web client's decode time limit covers the rest).
  size_t maxCreativeBytes = 512u << 10;
};

/// A rectangle in screen pixels (y down).
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
};

class HouseAds : public AdsService {
 public:
  /// `http` must outlive this service; `serverUrl` is the base address ("http://127.0.0.1:8765").
  /// Creatives are PNG, JPEG or SVG pictures, decoded by the web client off the frame.
  HouseAds(net::Web& http, std::string serverUrl, HouseAdsConfig config = {});
  /// Cancels pending downloads. Ads handed out keep working as empty ads that never load.
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition pos) override;
  std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
  /// Finishes downloads that completed (after the web client's poll) and raises the closed event of
  /// an interstitial whose close button was pressed.
  void update() override;
  bool interstitialShowing() const override;

  /// What the window runner draws after the scene, in this order: the banner (when bannerVisible),
  /// then, when interstitialShowing, the backdrop over the whole screen, the interstitial picture and
  /// the close button. Rectangles are in screen pixels for the screen size given.
  struct Overlay {
    TexturePtr banner;
    bool bannerVisible = false;
    ScreenRect bannerRect;
    TexturePtr interstitial;
    bool interstitialShowing = false;
    Color backdrop{0, 0, 0, 1};
    ScreenRect interstitialRect;
    TexturePtr closeButton;
    ScreenRect closeRect;
    /// Where the game's own "Ad" mark goes over each shown ad (drawMarks() in AdMarks.h draws
    /// them), whatever its creative shows; empty while that ad is not shown.
    ScreenRect bannerMark;
    ScreenRect interstitialMark;
  };
  /// The device that opens the advertiser's link (the runner's, whose link gate asks a grown-up
  /// first in a window). It must outlive this service; without one the picture opens nothing.
  void setDevice(Device* device);

  /// The textures are shared; do not edit them. Do not keep the result across frames.
  Overlay overlay(Vec2 screenSize);
  /// Some banner made by this service has its creative (shown or not).
  bool bannerLoaded() const;

  /// One frame's primary pointer, before the world sees it. Returns true when the overlay took it:
  /// the runner then hides this frame's press and release from the world. A shown interstitial
  /// takes every press and release, from the first frame it is up; a release over its close button
  /// after a press on it closes it (the closed event follows in the next update()), and a release over
  /// its picture after a press on the picture asks the device to open the advertiser's link (the ad
  /// stays up until closed, as the network's does). The banner takes presses inside it.
  bool handlePointer(Vec2 screenPos, bool pressed, bool released, Vec2 screenSize);
  /// The back key closes a shown interstitial, as on the phone. Returns true when it did.
  bool handleBack();
  /// Both of the above on one frame's input, before World::step(): what the overlay takes is removed
  /// (press, release, the held state of a press it took, the back key it used).
  void filterInput(InputState& in, Vec2 screenSize);

  /// Layout helpers shared by overlay() and handlePointer().
  static float bannerHeight(const Texture& picture, Vec2 screenSize);
  static ScreenRect fitRect(const Texture& picture, Vec2 screenSize);
  /// At the ad's top-right corner, at least 12 % of the screen's height whatever the ad's.
  static ScreenRect closeButtonRect(const ScreenRect& ad, Vec2 screenSize);
  /// The mark's place at the ad's top-left corner (vertically centred in a banner).
  static ScreenRect markRect(const ScreenRect& ad, Vec2 screenSize, bool banner);

  struct Core;

 private:
  void openAdvertiser();

  std::shared_ptr<Core> core_;
};

}  // namespace eng::ads
