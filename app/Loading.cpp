#include "app/Loading.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/MyAdsManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "services/remote/LoadRemotePolicy.h"

namespace {
// The loading animation is authored to last this long.
constexpr float kAnimationLength = 2;
// The highest interstitial count at which one may still be shown.
constexpr int kMaxAdsShown = 3;
// The longest a child waits on the loading screen, whatever the remote record asks for.
constexpr int kMaxSeconds = 10;
}  // namespace

void Loading::onStart() {
  MyAdsManager::HideBanner();

  if (auto* services = world().find("LoadAdsApp"))
    if (auto* policy = services->get<LoadRemotePolicy>()) {
      loadTime = policy->loadTime;
      showTime = policy->showTime;
      caseToUse = policy->caseToUse;
    }
  // Remote values are not checked at the source: a negative time means "no wait", like 0, and a
  // longer one than kMaxSeconds is cut to it, with one line saying what the record asked for.
  std::string clamped;
  for (auto [name, value] : {std::pair<const char*, int*>{"loadTime", &loadTime}, {"showTime", &showTime}}) {
    if (*value > kMaxSeconds) {
      clamped += std::string(clamped.empty() ? "" : " and ") + name + " " + std::to_string(*value);
      *value = kMaxSeconds;
    }
    *value = std::max(*value, 0);
  }
  if (!clamped.empty())
    eng::Log::line("Loading: remote " + clamped + " counted as " + std::to_string(kMaxSeconds) + " s");

  if (auto* image = world().find("ImageLoad"))
    if (auto* animator = image->get<eng::Animator>()) {
      imageLoad = eng::Ref<eng::Animator>(animator);
      animator->setEnabled(false);
    }

  switch (caseToUse) {
    case 1:
      timeSpend = 0;
      docase1();
      break;
    case 3:
      timeSpend = -1;
      docase3();
      break;
    default:
      // Case 2, and any case the remote record should not have sent: the usual loading.
      timeSpend = -1;
      docase2();
      break;
  }
}

bool Loading::interstitialReady() const {
  return MyAdsManager::GetNumAdsShow() <= kMaxAdsShown && MyAdsManager::interstitial &&
         MyAdsManager::interstitial->isLoaded();
}

void Loading::showAd() {
  // Two steps of one count may both find the ad ready; the child sees it once.
  if (adShown) return;
  adShown = true;
  MyAdsManager::ShowInterStitial();
}

float Loading::animationSpeed() const {
  // With no loading time the scene still stays for the first count (case 1), so the animation
  // plays out in that one second instead of at an infinite speed.
  return kAnimationLength / static_cast<float>(std::max(loadTime, 1));
}

void Loading::startAnimation() {
  if (!imageLoad) return;
  imageLoad->speed = animationSpeed();
  imageLoad->setEnabled(true);
}

void Loading::docase1() {
  if (auto* canvas = world().find("Canvas")) {
    canvasPause = eng::Ref<eng::GameObject>(canvas);
    canvas->setActive(false);
  }
  if (MyAdsManager::GetNumAdsShow() <= kMaxAdsShown) {
    bool loaded = MyAdsManager::interstitial && MyAdsManager::interstitial->isLoaded();
    eng::Log::line(std::string("MyAdsManager.interstitial.IsLoaded()  ") + (loaded ? "True" : "False"));
    if (loaded) {
      invoke("startCaseone", 0.5f);
      showAd();
      return;
    }
  }
  startCaseone();
}

void Loading::startCaseone() {
  if (canvasPause) canvasPause->setActive(true);
  eng::Log::line("animationShow " + eng::formatNumber(animationSpeed()));
  startAnimation();
  invokeRepeating("loadingCase", 1, 1);
}

void Loading::loadingCase() {
  ++timeSpend;
  eng::Log::line("timer " + eng::formatNumber(timeSpend));
  if (timeSpend >= loadTime) {
    cancelInvoke();
    Next();
  }
}

void Loading::docase2() {
  startAnimation();
  doLoadingCount();
  if (loadTime != 0) {
    invokeRepeating("doLoadingCount", 1, 1);
    return;
  }
  if (interstitialReady()) {
    cancelInvoke();
    showAd();
  } else {
    Next();
  }
}

void Loading::doLoadingCount() {
  ++timeSpend;
  if (timeSpend >= loadTime) {
    eng::Log::line("Done Loading");
    cancelInvoke();
    Next();
  }
  if (timeSpend >= showTime) ShowInterStitial();
}

void Loading::ShowInterStitial() {
  if (!interstitialReady()) return;
  cancelInvoke();
  Next();
  showAd();
}

void Loading::docase3() {
  if (auto* canvas = world().find("Canvas")) canvas->setActive(false);
  if (interstitialReady()) showAd();
  Next();
}

void Loading::Next() {
  int scene = 0;
  if (auto* prefs = world().service<eng::PrefStore>()) scene = prefs->getInt("Scene");
  // A value no level button writes: back to the menu rather than a loading screen that never ends.
  if (scene < 0 || scene > 8) {
    world().loadScene("Home");
    return;
  }
  world().loadScene("Play" + std::to_string(scene));
}

ENG_COMPONENT(Loading) {
  b.method("startCaseone", &Loading::startCaseone)
      .method("loadingCase", &Loading::loadingCase)
      .method("doLoadingCount", &Loading::doLoadingCount)
      .method("docase1", &Loading::docase1)
      .method("docase2", &Loading::docase2)
      .method("docase3", &Loading::docase3)
      .method("ShowInterStitial", &Loading::ShowInterStitial)
      .method("Next", &Loading::Next);
}
