/*
 * Turns store ids and a picture link into a registry entry for zone AC or ACEnd. Each
 * ParseDataServer variant joins its two fields into an item list, sizes the zone and calls the
 * item parser, which starts a download. fetchGrid waits for the picture and then pushes the entry.
 * Sizing has to come before the push, because the registry drops entries for a zone of length 0.
 */
#include "services/promo/LoadAdsInApp.h"

#include "platform/core/World.h"
#include "platform/net/Web.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/GridPicture.h"
#include "services/promo/StoreLink.h"
#include "services/promo/ZoneBFeed.h"
#include "services/remote/ServerLink.h"

void LoadAdsInApp::onCreate() {
  gameObject().keepAcrossScenes();
  remote::defaultServerLink(world(), LinkServer, "promo/feed.txt");
}

void LoadAdsInApp::ParseDataServer(const std::string& gifID1, const std::string& gifimg1) {
  AppInAppGetter::TimeDelayImage_ZoneAC = 2;
  // The closing "|" yields a second, empty item: ids "a,b" and link "p.png" give "a,b###p.png" and
  // "". The zone is then sized to 2, although only the first item has a picture to load.
  ListDatagame = promo::splitList(gifID1 + "###" + gifimg1 + "|", "|");
  AppInAppGetter::SetLengthGameZoneAC(static_cast<int>(ListDatagame.size()));
  ParseDataGame();
}

void LoadAdsInApp::ParseDataServerEnd(const std::string& gifID1, const std::string& gifimg1) {
  ListDatagameEnd = promo::splitList(gifID1 + "###" + gifimg1 + "|", "|");
  AppInAppGetter::SetLengthGameZoneACEnd(static_cast<int>(ListDatagameEnd.size()));
  ParseDataGameEnd();
}

void LoadAdsInApp::ParseDataGame() {
  if (indexGame < 0 || indexGame >= static_cast<int>(ListDatagame.size())) return;
  auto pieces = promo::splitList(ListDatagame[static_cast<size_t>(indexGame)], "###");
  // splitList returns at least one piece even for empty text, so pieces[0] exists here; only
  // pieces[1] needs the size check.
  linkID = pieces[0];
  // An item without "###" (the empty second item) has no picture link: nothing is loaded.
  if (pieces.size() < 2) return;
  linkImg = pieces[1];
  ++indexGame;
  startTask(WaitForGetImage(remote::serverLink(world(), linkImg)));
}

void LoadAdsInApp::ParseDataGameEnd() {
  // This zone has no running index: a repeated call loads item 0 again.
  if (ListDatagameEnd.empty()) return;
  auto pieces = promo::splitList(ListDatagameEnd[0], "###");
  linkIDEnd = pieces[0];
  if (pieces.size() < 2) return;
  linkImgEnd = pieces[1];
  startTask(WaitForGetImageEnd(remote::serverLink(world(), linkImgEnd)));
}

eng::Task LoadAdsInApp::WaitForGetImage(std::string url) {
  return fetchGrid(std::move(url), &linkID, &AppInAppGetter::PushGame_ZoneAC);
}

eng::Task LoadAdsInApp::WaitForGetImageEnd(std::string url) {
  return fetchGrid(std::move(url), &linkIDEnd, &AppInAppGetter::PushGame_ZoneACEnd);
}

// `url` is taken by value so that it lives in the coroutine's frame across the wait. `id` points
// into this component and is read only after the wait.
eng::Task LoadAdsInApp::fetchGrid(std::string url, const std::string* id, PushFn push) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getPicture(url);
  auto& done = co_await req;
  if (!done.ok()) {
    // A failed download still takes a slot and moves the push counter on, so readers get an entry
    // with neither id nor picture.
    push("", nullptr);
    co_return;
  }
  // The id is read on arrival: it is the one of the item being loaded then.
  push(promo::keepPlainStoreIds(*id), promo::wholeSprite(done.texture()));
}

void LoadAdsInApp::RequestFromServer() { startTask(WaitForRequestData(remote::serverLink(world(), LinkServer))); }

eng::Task LoadAdsInApp::WaitForRequestData(std::string url) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getText(url);
  auto& done = co_await req;
  // A failed request leaves the previously kept body in place.
  if (done.ok()) JsonData = done.body();
}

ENG_COMPONENT(LoadAdsInApp) {
  b.field("LinkServer", &LoadAdsInApp::LinkServer)
      .method("ParseDataGame", &LoadAdsInApp::ParseDataGame)
      .method("ParseDataGameEnd", &LoadAdsInApp::ParseDataGameEnd)
      .method("RequestFromServer", &LoadAdsInApp::RequestFromServer);
}
