/*
 * Prepares camera, canvases and banner once at start, then watches the back key every frame. One
 * press handles one thing, in fixed order: "TermOfUse2", "TermOfUse1", "xmlTems", and last the
 * quit dialog.
 */
#include "app/FullScreen.h"

#include "ads/MyAdsManager.h"
#include "app/TermOfUse.h"
#include "platform/core/Log.h"

void FullScreen::onStart() {
  if (auto* cam = eng::componentOf<eng::Camera>(world().find("Main Camera"))) cam->aspect = kAspect;
  // Cleared first so that a repeated start does not list canvases twice.
  gr.clear();
  world().forEachObject([this](eng::GameObject& o) {
    for (auto* canvas : o.getAll<eng::Canvas>()) {
      canvas->blockedByObjects = true;
      gr.emplace_back(canvas);
    }
  });
  if (EnableBanner)
    MyAdsManager::ShowBanner();
  else
    MyAdsManager::HideBanner();
}

namespace {
// A terms popup closes through its own component; one authored without it is still closed, so the
// back key never sticks on it.
void closeTerms(eng::GameObject& popup) {
  if (auto* terms = popup.get<TermOfUse>())
    terms->ClosePopup();
  else
    popup.setActive(false);
}
}  // namespace

void FullScreen::onUpdate() {
  if (!world().input().back) return;
  if (auto* t2 = world().find("TermOfUse2")) return closeTerms(*t2);
  if (auto* t1 = world().find("TermOfUse1")) return closeTerms(*t1);
  eng::GameObject* xml = world().find("xmlTems");
  eng::Log::line(std::string("Back key: xmlTems ") + (xml ? "is " + xml->path() : "is not there"));
  if (xml) {
    xml->setActive(false);
    return;
  }
  if (DialogQuit) showQuitDialog();
}

// Sound, time scale and banner change together with the dialog's visibility: opening sets the time
// scale to 0 and hides an enabled banner, closing reverses both. DialogQuit::ContinueGame closes
// the dialog by another path and must restore the same state.
void FullScreen::showQuitDialog() {
  if (!DialogQuit) return;
  if (DialogQuit->activeInScene()) {
    world().setAudioPaused(false);
    world().setTimeScale(1);
    if (EnableBanner) MyAdsManager::ShowBanner();
    DialogQuit->setActive(false);
  } else {
    world().setAudioPaused(true);
    world().setTimeScale(0);
    if (EnableBanner) MyAdsManager::HideBanner();
    DialogQuit->setActive(true);
  }
}

ENG_COMPONENT(FullScreen) {
  b.field("DialogQuit", &FullScreen::DialogQuit)
      .field("EnableBanner", &FullScreen::EnableBanner)
      .method("showQuitDialog", &FullScreen::showQuitDialog);
}
