/*
 * Shows one quarter of a picture at a time and opens the store page that belongs to it on a press.
 * A call repeated every second runs ShowAds, which takes the id list and the picture from
 * AppInAppGetter, moves numberToshow on and leaves the quarter's id in linkConnect for
 * onPointerDown. Losing the connection blanks the display from onUpdate.
 */
#include "services/promo/AppInAppAds.h"

#include "platform/device/Device.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/GridPicture.h"
#include "services/promo/StoreLink.h"
#include "services/remote/TestConnect.h"

void AppInAppAds::onCreate() {
  Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  render = gameObject().get<eng::SpriteRenderer>();
  myColl = gameObject().get<eng::BoxCollider2D>();
  invokeRepeating("ShowAds", 0, 1);
}

// A missing TestConnect counts as not connected, so no quarter is shown then.
bool AppInAppAds::connected() const { return Connect && Connect->Connected; }

void AppInAppAds::blank() {
  if (render) render->sprite = nullptr;
  if (myColl) myColl->setEnabled(false);
  if (renderBG) renderBG->setEnabled(false);
}

void AppInAppAds::onUpdate() {
  // Since blank clears the sprite, the sprite test keeps this from repeating every frame while
  // offline.
  if (!connected() && render && render->sprite) blank();
}

namespace {
// Step n shows quarter (n + 1) mod 4 with the store id of that quarter: lower-left with id 2, then
// lower-right 3, upper-left 0, upper-right 1.
int quarterOfStep(int step) { return (step + 1) % 4; }

// Returns entry k, counted from 0, by skipping k commas: in "a,b,c", k = 1 gives "b", and k = 3
// gives an empty string because there are only two commas.
std::string storeId(const std::string& list, int k) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    start = list.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  size_t end = list.find(',', start);
  return list.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

void AppInAppAds::ShowAds() {
  if (IsLoadAds) return;
  auto entry = isFirst ? AppInAppGetter::GetGame_ZoneAC() : AppInAppGetter::GetGame_ZoneACEnd();
  std::string text = entry ? entry->GetLink() : std::string();
  eng::SpritePtr picture = entry ? entry->GetImage() : nullptr;
  // Leaves before the counter moves, so a second without picture or connection does not skip a
  // quarter.
  if (text.empty() || !connected() || !picture || !picture->texture) return;
  if (renderBG) renderBG->setEnabled(true);
  // Cycles through 1 to 4, which quarterOfStep turns into quarters 2, 3, 0, 1.
  numberToshow = numberToshow == 4 ? 1 : numberToshow + 1;
  int k = quarterOfStep(numberToshow);
  std::string id = storeId(text, k);
  if (!promo::isPlainStoreId(id)) {
    // A list short of four ids: this step has no game, so it shows and opens nothing.
    linkConnect.clear();
    blank();
    return;
  }
  if (render) render->sprite = promo::quarterSprite(picture->texture, k);
  linkConnect = id;
  if (myColl) myColl->setEnabled(true);
}

void AppInAppAds::onPointerDown() {
  std::string link = promo::storePageLink(linkConnect);
  // An empty link opens nothing.
  if (link.empty()) return;
  if (auto* device = world().service<eng::Device>()) device->openLink(link);
}

void AppInAppAds::LoadRepeat() {
  IsLoadAds = false;
  ShowAds();
}

void AppInAppAds::GetTimeDelayGame() {
  // Takes over the first positive delay it sees; once GetTimeDelay is set, later values are
  // ignored.
  if (!GetTimeDelay && AppInAppGetter::TimeDelayImage_ZoneAC > 0) {
    GetTimeDelay = true;
    TimeDelay = AppInAppGetter::TimeDelayImage_ZoneAC;
  }
}

void AppInAppAds::ResetTime() { timeRun = 0; }

ENG_COMPONENT(AppInAppAds) {
  b.field("renderBG", &AppInAppAds::renderBG)
      .field("isFirst", &AppInAppAds::isFirst)
      .field("linkConnect", &AppInAppAds::linkConnect)
      .method("ShowAds", &AppInAppAds::ShowAds)
      .method("LoadRepeat", &AppInAppAds::LoadRepeat)
      .method("GetTimeDelayGame", &AppInAppAds::GetTimeDelayGame)
      .method("ResetTime", &AppInAppAds::ResetTime);
}
