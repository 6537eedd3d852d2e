/*
 * Fills zone B of the registry from a downloaded feed. Control runs from onStart through the feed
 * request to ParseDataServer, which stores the ids and sizes the zone, and on through
 * ParseDataGame to a single picture download. Once the quarters are cut, setImage and
 * ParseDataGame call each other, with indexGame pairing id k with quarter k until either runs out.
 */
#include "services/promo/LoadAdsInApp_ZoneB.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/Web.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/GridPicture.h"
#include "services/promo/StoreLink.h"
#include "services/promo/ZoneBFeed.h"
#include "services/remote/ServerLink.h"

void LoadAdsInApp_ZoneB::onCreate() {
  gameObject().keepAcrossScenes();
  remote::defaultServerLink(world(), LinkServer, "promo/zoneb.xml");
}

void LoadAdsInApp_ZoneB::onStart() { RequestFromServer(); }

void LoadAdsInApp_ZoneB::RequestFromServer() { startTask(WaitForRequestData(remote::serverLink(world(), LinkServer))); }

eng::Task LoadAdsInApp_ZoneB::WaitForRequestData(std::string url) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getText(url);
  auto& done = co_await req;
  if (!done.ok()) co_return;
  JsonData = done.body();
  // A feed at or over the limit stays in JsonData but is not parsed, so the zone is left as it
  // was.
  if (promo::feedWithinLimit(JsonData)) ParseDataServer(JsonData);
}

void LoadAdsInApp_ZoneB::ParseDataServer(const std::string& data) {
  promo::ZoneBFeed feed = promo::readZoneBFeed(data);
  if (!feed.storeIds) return;
  ListDatagame = std::move(*feed.storeIds);
  // The zone must have its length before setImage pushes. If the feed names no picture, it simply
  // keeps empty slots.
  AppInAppGetter::SetLengthGameZoneB(static_cast<int>(ListDatagame.size()));
  if (feed.pictureLink) ParseDataGame(*feed.pictureLink);
}

void LoadAdsInApp_ZoneB::ParseDataGame(const std::string& aaa) {
  if (indexGame < 0 || indexGame >= static_cast<int>(ListDatagame.size())) return;
  linkID = ListDatagame[static_cast<size_t>(indexGame)];
  // "NONE" is what setImage passes for the second and later ids: their quarters are already cut,
  // so no further download is needed.
  if (aaa == "NONE") {
    setImage();
    return;
  }
  startTask(WaitForGetImage(remote::serverLink(world(), aaa)));
}

eng::Task LoadAdsInApp_ZoneB::WaitForGetImage(std::string url) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getPicture(url);
  auto& done = co_await req;
  eng::Log::line("zone B picture " + done.url() + (done.ok() ? " ok" : " failed: " + done.error()));
  if (done.ok()) {
    // Clearing first keeps positions 0 to 3 equal to the quarter numbers of the new picture.
    mSprites.clear();
    for (int k = 0; k < 4; ++k) mSprites.push_back(promo::quarterSprite(done.texture(), k));
  }
  setImage();
}

void LoadAdsInApp_ZoneB::setImage() {
  // The limit is the number of sprites, not ids. With five ids, indexGame is 4 after the fourth
  // push, the fifth id is taken up but this line returns, and the mutual calls end.
  if (indexGame < 0 || indexGame >= static_cast<int>(mSprites.size())) return;
  // Only a plain store id may ever reach a store link; anything else registers as an empty id.
  std::string id = promo::isPlainStoreId(linkID) ? linkID : std::string();
  // A refused id is still pushed, so it uses up its own slot and quarter and the ids after it keep
  // theirs.
  AppInAppGetter::PushGame_ZoneB(id, mSprites[static_cast<size_t>(indexGame)]);
  ++indexGame;
  if (indexGame < static_cast<int>(ListDatagame.size())) ParseDataGame("NONE");
}

ENG_COMPONENT(LoadAdsInApp_ZoneB) {
  b.field("LinkServer", &LoadAdsInApp_ZoneB::LinkServer)
      .method("RequestFromServer", &LoadAdsInApp_ZoneB::RequestFromServer)
      .method("ParseDataServer", &LoadAdsInApp_ZoneB::ParseDataServer)
      .method("ParseDataGame", &LoadAdsInApp_ZoneB::ParseDataGame)
      .method("setImage", &LoadAdsInApp_ZoneB::setImage);
}
