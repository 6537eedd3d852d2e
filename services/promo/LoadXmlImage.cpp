/*
 * Keeps the first and the end promotion picture with their store ids for another component to
 * read. Each ParseDataServer variant stores its id and link at once and then starts a download;
 * both downloads run through fetchPicture and differ only in the sprite field they fill. A reader
 * can therefore find an id whose picture is still null and has to check both.
 */
#include "services/promo/LoadXmlImage.h"

#include "platform/core/World.h"
#include "platform/net/Web.h"
#include "services/promo/GridPicture.h"
#include "services/promo/StoreLink.h"
#include "services/remote/ServerLink.h"

void LoadXmlImage::onCreate() { gameObject().keepAcrossScenes(); }

void LoadXmlImage::ParseDataServer(const std::string& parsedImageLink, const std::string& idTogo) {
  // An id that is not a plain store id is kept as no id, so no picture offers it.
  GooglePlayId = promo::isPlainStoreId(idTogo) ? idTogo : std::string();
  imageLink = parsedImageLink;
  startTask(WaitForGetImage(remote::serverLink(world(), imageLink)));
}

void LoadXmlImage::ParseDataServerEnd(const std::string& parsedImageLink, const std::string& idTogo) {
  GooglePlayIdEnd = promo::isPlainStoreId(idTogo) ? idTogo : std::string();
  imageLinkEnd = parsedImageLink;
  startTask(WaitForGetImageEnd(remote::serverLink(world(), imageLinkEnd)));
}

// Not a coroutine itself: it chooses the destination field and hands back the task of
// fetchPicture.
eng::Task LoadXmlImage::WaitForGetImage(std::string url) { return fetchPicture(std::move(url), &mySprite); }

eng::Task LoadXmlImage::WaitForGetImageEnd(std::string url) { return fetchPicture(std::move(url), &mySpriteEnd); }

// `into` points at a member and is written after the wait, so this component has to outlive the
// download.
eng::Task LoadXmlImage::fetchPicture(std::string url, eng::SpritePtr* into) {
  auto* http = world().service<eng::net::Web>();
  if (!http) co_return;
  auto req = http->getPicture(url);
  auto& done = co_await req;
  if (done.ok()) *into = promo::wholeSprite(done.texture());
}

ENG_COMPONENT(LoadXmlImage) {
  b.field("GooglePlayId", &LoadXmlImage::GooglePlayId)
      .field("imageLink", &LoadXmlImage::imageLink)
      .field("mySprite", &LoadXmlImage::mySprite)
      .field("GooglePlayIdEnd", &LoadXmlImage::GooglePlayIdEnd)
      .field("imageLinkEnd", &LoadXmlImage::imageLinkEnd)
      .field("mySpriteEnd", &LoadXmlImage::mySpriteEnd)
      .field("LinkServer", &LoadXmlImage::LinkServer)
      .field("LinkServerEnd", &LoadXmlImage::LinkServerEnd);
}
