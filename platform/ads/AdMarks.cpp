#include "platform/ads/AdMarks.h"

#include "platform/sdl/Drawer.h"

namespace eng::ads {

void drawMarks(sdl::SceneDrawer& drawer, const HouseAds::Overlay& o) {
  // A shown interstitial's backdrop covers the banner, so its mark would stand on nothing.
  if (o.bannerVisible && !o.interstitialShowing) drawer.drawAdMark(o.bannerMark.x, o.bannerMark.y, o.bannerMark.h);
  if (o.interstitialShowing) drawer.drawAdMark(o.interstitialMark.x, o.interstitialMark.y, o.interstitialMark.h);
}

}  // namespace eng::ads
