/*
 * Fills a tile with a game drawn from the shared registry and opens that game's store page on a
 * press. ShowAds stores the id that onPointerDown later turns into a link. When no game can be
 * shown, it messages the dialog by name instead.
 */
#include "services/promo/AppInAppAdsZoneB.h"

#include "platform/device/Device.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/StoreLink.h"
#include "services/remote/TestConnect.h"

void AppInAppAdsZoneB::onCreate() {
  Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  render = gameObject().get<eng::SpriteRenderer>();
  myColl = gameObject().get<eng::BoxCollider2D>();
}

void AppInAppAdsZoneB::fetchParts() {
  // Looks up only what is still empty, so references found earlier are kept.
  if (!Connect) Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  if (!render) render = gameObject().get<eng::SpriteRenderer>();
  if (!myColl) myColl = gameObject().get<eng::BoxCollider2D>();
}

void AppInAppAdsZoneB::ShowAds() {
  if (myColl) myColl->setEnabled(false);
  // Drawn before the connection test, so an offline call also uses up one of the registry's paired
  // picks.
  auto entry = AppInAppGetter::GetGame_ZoneB();
  std::string text = entry ? entry->GetLink() : std::string();
  eng::SpritePtr picture = entry ? entry->GetImage() : nullptr;
  fetchParts();
  // A missing TestConnect counts as offline.
  bool connected = Connect && Connect->Connected;
  // No entry means an empty id and no picture, which fails here too.
  if (!text.empty() && connected && picture) {
    if (render) {
      render->sprite = picture;
      render->setEnabled(true);
    }
    if (myColl) myColl->setEnabled(true);
    linkConnect = text;
    return;
  }
  // By name, as the scene data calls it: the dialog is the app's and includes the tile, not the other way.
  if (eng::GameObject* dialog = world().find("DialogQuit")) dialog->sendMessage("disableA");
}

void AppInAppAdsZoneB::disableShit() {
  fetchParts();
  if (render) render->setEnabled(false);
  if (myColl) myColl->setEnabled(false);
}

void AppInAppAdsZoneB::onPointerDown() {
  // No time-scale guard: the tile is pressed while the quit dialog pauses the game.
  std::string link = promo::storePageLink(linkConnect);
  // No link, no request to the device.
  if (link.empty()) return;
  if (auto* device = world().service<eng::Device>()) device->openLink(link);
}

void AppInAppAdsZoneB::GetTimeDelayGame() {
  // Copies the delay once: 0 is passed over, and after a first value of 2 a later 5 leaves
  // TimeDelay at 2.
  if (!GetTimeDelay && AppInAppGetter::TimeDelayImage_ZoneB > 0) {
    GetTimeDelay = true;
    TimeDelay = AppInAppGetter::TimeDelayImage_ZoneB;
  }
}

void AppInAppAdsZoneB::ResetTime() { CheckShow = false; }

ENG_COMPONENT(AppInAppAdsZoneB) {
  b.field("linkConnect", &AppInAppAdsZoneB::linkConnect)
      .field("timeCheck", &AppInAppAdsZoneB::timeCheck)
      .method("ShowAds", &AppInAppAdsZoneB::ShowAds)
      .method("disableShit", &AppInAppAdsZoneB::disableShit)
      .method("GetTimeDelayGame", &AppInAppAdsZoneB::GetTimeDelayGame)
      .method("ResetTime", &AppInAppAdsZoneB::ResetTime);
}
