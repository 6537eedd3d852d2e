/*
 * Shows one downloaded promotion picture, or switches its object off, and opens the matching store
 * page. onCreate uses what LoadXmlImage holds at that moment, so a picture that arrives later is
 * not picked up. gotoLink reads the id from the loader again, by the same isFirst choice.
 */
#include "services/promo/XmlImage.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "services/promo/LoadXmlImage.h"
#include "services/promo/StoreLink.h"
#include "services/remote/TestConnect.h"

void XmlImage::onCreate() {
  eng::GameObject* services = world().find("LoadAdsApp");
  loadXmlImage = eng::componentOf<LoadXmlImage>(services);
  Testconnect = eng::componentOf<TestConnect>(services);

  auto* device = world().service<eng::Device>();
  bool network = device && device->networkReachable();
  // The result is written back to the shared TestConnect, whose flag the zone-B tiles also read. A
  // missing device service counts as no network.
  if (!network && Testconnect) Testconnect->Connected = false;
  if (!network || !Testconnect || !Testconnect->Connected || !loadXmlImage) {
    gameObject().setActive(false);
    return;
  }

  const eng::SpritePtr& sprite = isFirst ? loadXmlImage->mySprite : loadXmlImage->mySpriteEnd;
  const std::string& id = isFirst ? loadXmlImage->GooglePlayId : loadXmlImage->GooglePlayIdEnd;
  // The id is checked along with the picture, so no picture is shown that has no page to open.
  if (!sprite || !promo::isPlainStoreId(id)) {
    gameObject().setActive(false);
    return;
  }
  if (myXmlImage) myXmlImage->sprite = sprite;
}

void XmlImage::gotoLink() {
  // Removal comes first, so the picture goes away even when one of the returns below is taken.
  world().destroy(&gameObject());
  if (!loadXmlImage) return;
  std::string link = promo::storePageLink(isFirst ? loadXmlImage->GooglePlayId : loadXmlImage->GooglePlayIdEnd);
  if (link.empty()) {
    eng::Log::line("XmlImage: no store page for this picture");
    return;
  }
  if (auto* device = world().service<eng::Device>()) device->openLink(link);
}

void XmlImage::DestroyXmlImage() { world().destroy(&gameObject()); }

ENG_COMPONENT(XmlImage) {
  b.field("myXmlImage", &XmlImage::myXmlImage)
      .field("isFirst", &XmlImage::isFirst)
      .method("gotoLink", &XmlImage::gotoLink)
      .method("DestroyXmlImage", &XmlImage::DestroyXmlImage);
}
