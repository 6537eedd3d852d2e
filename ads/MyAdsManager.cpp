#include "ads/MyAdsManager.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"

std::string MyAdsManager::BANNERID = MyAdsManager::kDefaultBannerId;
std::string MyAdsManager::INTERSTITITALID = MyAdsManager::kDefaultInterstitialId;
std::string MyAdsManager::myURL = MyAdsManager::kDefaultUrl;
std::shared_ptr<eng::ads::Interstitial> MyAdsManager::interstitial;
std::shared_ptr<eng::ads::BannerView> MyAdsManager::bannerView;
std::optional<eng::ads::AdRequest> MyAdsManager::request;
std::shared_ptr<eng::ads::Interstitial> MyAdsManager::closedInterstitial;
int MyAdsManager::numAdsShow = 0;

namespace {
// The static operations have no component at hand: they use the running world's services.
template <class T>
T* runService() {
  eng::World* w = eng::World::current();
  return w ? w->service<T>() : nullptr;
}
}  // namespace

bool MyAdsManager::inEditor() {
  auto* device = runService<eng::Device>();
  return device && device->isEditor();
}

void MyAdsManager::onCreate() {
  if (bannerView) return;  // once per run, however many managers the scenes create
  auto* ads = world().service<eng::ads::AdsService>();
  if (!ads) return;
  bannerView = ads->createBanner(BANNERID, eng::ads::AdSize::SmartBanner, eng::ads::AdPosition::Top);
  if (!bannerView) return;
  request = eng::ads::AdRequest{};
  bannerView->load(*request);
  renewInterstitial(*ads);
}

void MyAdsManager::onStart() { HideBanner(); }

void MyAdsManager::renewInterstitial(eng::ads::AdsService& ads) {
  interstitial = ads.createInterstitial(INTERSTITITALID);
  if (!interstitial) return;
  interstitial->onClosed = &MyAdsManager::HandleInterstitialClosed;
  interstitial->load(eng::ads::AdRequest{});
}

void MyAdsManager::ShowBanner() {
  if (inEditor() || !bannerView) return;
  bannerView->show();
}

void MyAdsManager::HideBanner() {
  if (inEditor() || !bannerView) return;
  bannerView->hide();
}

void MyAdsManager::ShowInterStitial() {
  if (inEditor()) return;
  if (numAdsShow > 3) return;
  if (!interstitial || !interstitial->isLoaded()) return;
  interstitial->show();
  // Counting the shows is what makes the cap bite: at most four interstitials a run.
  ++numAdsShow;
}

int MyAdsManager::GetNumAdsShow() { return numAdsShow; }

void MyAdsManager::HandleInterstitialClosed(eng::ads::Interstitial&) {
  // This runs inside the closed ad's own event: keep that ad alive past the event's return.
  closedInterstitial = interstitial;
  if (auto* ads = runService<eng::ads::AdsService>()) renewInterstitial(*ads);
  eng::Log::line("close called");
}

void MyAdsManager::ShowMoreGame() {
  if (auto* device = runService<eng::Device>()) device->openLink(myURL);
}

void MyAdsManager::NextScreen() { world().loadScene("Home"); }

void MyAdsManager::resetForTests() {
  interstitial.reset();
  bannerView.reset();
  request.reset();
  closedInterstitial.reset();
  numAdsShow = 0;
}

// The registration reaches the message entry points, which are private.
struct MyAdsManagerBinding {
  static void describe(eng::TypeBuilder<MyAdsManager>& b) {
    b.method("NextScreen", &MyAdsManager::NextScreen)
        .method("ShowBanner", &MyAdsManager::showBannerByName)
        .method("HideBanner", &MyAdsManager::hideBannerByName)
        .method("ShowInterStitial", &MyAdsManager::showInterStitialByName)
        .method("ShowMoreGame", &MyAdsManager::showMoreGameByName);
  }
};

ENG_COMPONENT(MyAdsManager) { MyAdsManagerBinding::describe(b); }
