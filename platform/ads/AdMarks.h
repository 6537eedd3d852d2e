// The game's "Ad" mark over the house ads, drawn after them by the window runner.
#pragma once
#include "platform/ads/HouseAds.h"

namespace eng::sdl {
class SceneDrawer;
}

namespace eng::ads {

/// Draws the mark over every shown ad of `overlay` (its bannerMark and interstitialMark), on top of
/// its creative and its close button; the banner's only while no interstitial's backdrop covers it.
void drawMarks(sdl::SceneDrawer& drawer, const HouseAds::Overlay& overlay);

}  // namespace eng::ads
