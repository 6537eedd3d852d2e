/*
 * Lays out the quit dialog by connection state and carries out its answers. Each enabling reads
 * the Connected flag of TestConnect on "LoadAdsApp" afresh, picks the full or small layout, and
 * either asks the promotion tiles for their ads or turns them off. Quitting and continuing both
 * lift the pause that FullScreen sets when it opens the dialog.
 */
#include "app/DialogQuit.h"

#include "ads/MyAdsManager.h"
#include "app/FullScreen.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "services/promo/AppInAppAdsZoneB.h"
#include "services/promo/StoreLink.h"
#include "services/remote/TestConnect.h"

std::string DialogQuit::myURL = DialogQuit::kDefaultURL;

namespace {
// Unassigned parts are skipped, so a dialog may be authored without some of them.
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

// A found component is kept and only an empty reference is looked up again; the flag itself is
// read on every call.
bool DialogQuit::connected() {
  // A scene started on its own has no services object: that counts as offline.
  if (!Connect) Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  return Connect && Connect->Connected;
}

void DialogQuit::fullLayout() {
  show(bg1, true);
  show(bg2, false);
  show(rateButt, true);
  show(frames, true);
  show(no1, true);
  show(yes1, true);
  show(no2, false);
  show(yes2, false);
  show(img1, true);
  show(img2, true);
}

void DialogQuit::smallLayoutWithoutTiles() {
  show(bg1, false);
  show(bg2, true);
  show(rateButt, false);
  show(frames, false);
  show(no1, false);
  show(yes1, false);
  show(no2, true);
  show(yes2, true);
}

void DialogQuit::onCreate() {
  Connect = eng::componentOf<TestConnect>(world().find("LoadAdsApp"));
  if (Connect && Connect->Connected) {
    fullLayout();
  } else {
    smallLayoutWithoutTiles();
    show(img1, false);
    show(img2, false);
  }
}

void DialogQuit::onEnable() {
  if (connected()) {
    // The full layout must come before ShowAds: a tile may answer with disableA, and laying out
    // afterwards would undo that switch.
    fullLayout();
    // Each tile may switch the dialog to its small layout when it has nothing to show.
    for (auto* tile : {&img1, &img2})
      if (auto* ads = eng::componentOf<AppInAppAdsZoneB>(tile->get())) ads->ShowAds();
    return;
  }
  smallLayoutWithoutTiles();
  // Tiles are told to stop before they are hidden, because the activeSelf test would skip a hidden
  // one.
  for (auto* tile : {&img1, &img2})
    if (*tile && (*tile)->activeSelf())
      if (auto* ads = (*tile)->get<AppInAppAdsZoneB>()) ads->disableShit();
  show(img1, false);
  show(img2, false);
}

void DialogQuit::disableA() { smallLayoutWithoutTiles(); }

void DialogQuit::resume() {
  world().setAudioPaused(false);
  world().setTimeScale(1);
}

void DialogQuit::QuitGame() {
  resume();
  if (auto* device = world().service<eng::Device>()) device->quit();
}

// Does the same as closing through FullScreen::showQuitDialog, so keep the two in step. The banner
// returns only in scenes whose camera component has EnableBanner set.
void DialogQuit::ContinueGame() {
  resume();
  if (auto* screen = eng::componentOf<FullScreen>(world().find("Main Camera")); screen && screen->EnableBanner)
    MyAdsManager::ShowBanner();
  gameObject().setActive(false);
}

void DialogQuit::MoreGame() {
  // myURL holds a store package name, not a link; an empty result is logged and nothing opens.
  std::string link = promo::storePageLink(myURL);
  if (link.empty()) {
    eng::Log::line("DialogQuit: no store page for " + myURL);
    return;
  }
  if (auto* device = world().service<eng::Device>()) device->openLink(link);
}

void DialogQuit::OtherGame() {}

ENG_COMPONENT(DialogQuit) {
  b.field("rateButt", &DialogQuit::rateButt)
      .field("bg1", &DialogQuit::bg1)
      .field("bg2", &DialogQuit::bg2)
      .field("frames", &DialogQuit::frames)
      .field("no1", &DialogQuit::no1)
      .field("yes1", &DialogQuit::yes1)
      .field("no2", &DialogQuit::no2)
      .field("yes2", &DialogQuit::yes2)
      .field("img1", &DialogQuit::img1)
      .field("img2", &DialogQuit::img2)
      .method("disableA", &DialogQuit::disableA)
      .method("QuitGame", &DialogQuit::QuitGame)
      .method("ContinueGame", &DialogQuit::ContinueGame)
      .method("MoreGame", &DialogQuit::MoreGame)
      .method("OtherGame", &DialogQuit::OtherGame);
}
