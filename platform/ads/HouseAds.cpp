#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.h"
#include "platform/sdl/Images.h"

namespace eng::ads {

namespace {

// The reference screen is 600 pixels high; the banner keeps its share of the screen on any other.
constexpr float kReferenceHeight = 600;

// A round close button with a white cross, big enough for a small finger.
constexpr char kCloseButtonSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<circle cx="60" cy="63" r="54" fill="#000000" opacity="0.25"/>
<circle cx="60" cy="60" r="54" fill="#ffffff"/>
<circle cx="60" cy="60" r="46" fill="#e8506f"/>
<path d="M 40 40 L 80 80 M 80 40 L 40 80" stroke="#ffffff" stroke-width="13" stroke-linecap="round"/>
</svg>)";

}  // namespace

class HouseBanner;
class HouseInterstitial;

/// One creative picture: its download, then its texture. Shared by both kinds of ad.
struct Creative {
  std::string path;
  bool fullScreen = false;  // an interstitial's, fitted to the whole screen
  net::WebRequestPtr request;
  bool waiting = false;  // asked for before the screen was known
  Vec2 fittedTo{0, 0};   // the screen its download was fitted to
  TexturePtr texture;

  bool pending() const { return request != nullptr || waiting; }
  void cancel() {
    if (request) request->cancel();
    request.reset();
    waiting = false;
  }
};

struct HouseAds::Core {
  net::Web* http = nullptr;  // null once the service is gone
  Vec2 screen{0, 0};
  std::string serverUrl;
  HouseAdsConfig config;
  std::vector<std::weak_ptr<HouseBanner>> banners;
  std::vector<std::weak_ptr<HouseInterstitial>> interstitials;
  /// Held strongly while shown, so its closed event is raised even if its owner let it go.
  std::shared_ptr<HouseInterstitial> showing;
  bool closeRequested = false;
  bool pressTaken = false;    // the overlay took the press that is still down
  bool pressOnClose = false;  // ... and it began on the close button
  bool pressOnPicture = false;  // ... or on the interstitial's picture
  Device* device = nullptr;
  TexturePtr closeTexture;
  bool closeTextureTried = false;

  std::string pathFor(const std::string& unitId, const std::string& fallback) const {
    auto it = config.unitPaths.find(unitId);
    return it != config.unitPaths.end() ? it->second : fallback;
  }

  bool screenKnown() const { return screen.x > 0 && screen.y > 0; }

  /// Starts the download of `c`; without a server or a client it simply never loads. An interstitial
  /// larger than the screen is rasterised at screen size. A banner spans the screen's width whatever
  /// its picture, and its height follows the picture's, so only its height is bounded by the screen.
  /// Until the screen is known the download waits for it, so that no creative arrives unfitted.
  void fetch(Creative& c) {
    c.cancel();
    if (!http || serverUrl.empty() || c.path.empty()) return;
    if (!screenKnown()) {
      c.waiting = true;
      return;
    }
    std::string base = serverUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + (c.path.front() == '/' ? "" : "/") + c.path;
    net::RequestOptions opts = http->defaults();
    opts.picture.svg = true;
    opts.picture.maxBytes = config.maxCreativeBytes;
    opts.picture.fitWidth = c.fullScreen ? static_cast<int>(screen.x) : 0;
    opts.picture.fitHeight = static_cast<int>(screen.y);
    c.fittedTo = screen;
    c.request = http->getPicture(url, opts);
  }

  /// Takes the result of a finished download. Returns true when a new picture arrived. A picture
  /// fitted to a screen that has changed since it was asked for is asked for again, for this one.
  bool finish(Creative& c) {
    if (!c.request || !c.request->done()) return false;
    net::WebRequestPtr r = std::move(c.request);
    TexturePtr tex = r->ok() ? r->texture() : nullptr;
    if (!tex) return false;
    // A banner's picture is bounded by the screen's height only.
    if ((c.fullScreen && c.fittedTo.x != screen.x) || c.fittedTo.y != screen.y) {
      fetch(c);
      return false;
    }
    tex->setName(c.path);
    c.texture = std::move(tex);
    return true;
  }

  /// The screen's size in pixels, as the runner tells it; creatives waiting for it are fetched now.
  void setScreen(Vec2 size);
};

class HouseBanner : public BannerView {
 public:
  HouseBanner(std::weak_ptr<HouseAds::Core> core, std::string path, AdPosition pos, uint64_t order)
      : position(pos), order(order), core_(std::move(core)) {
    creative.path = std::move(path);
  }
  ~HouseBanner() override { creative.cancel(); }

  void load(const AdRequest&) override {
    auto core = core_.lock();
    if (!core || creative.pending()) return;
    core->fetch(creative);
  }
  void show() override { shown_ = true; }
  void hide() override { shown_ = false; }
  bool visible() const override { return shown_; }
  bool loaded() const override { return creative.texture != nullptr; }

  Creative creative;
  AdPosition position;
  uint64_t order;

 private:
  std::weak_ptr<HouseAds::Core> core_;
  bool shown_ = true;  // like the network's banner view: on screen from its creation until hidden
};

class HouseInterstitial : public Interstitial, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  HouseInterstitial(std::weak_ptr<HouseAds::Core> core, std::string path) : core_(std::move(core)) {
    creative.path = std::move(path);
    creative.fullScreen = true;
  }
  ~HouseInterstitial() override { creative.cancel(); }

  void load(const AdRequest&) override {
    auto core = core_.lock();
    if (!core || creative.pending() || showing()) return;
    // A shown interstitial is spent; loading it again fetches a fresh picture.
    if (creative.texture && !spent) return;
    spent = false;
    creative.texture.reset();
    core->fetch(creative);
  }
  bool isLoaded() const override { return creative.texture != nullptr && !spent; }
  void show() override {
    auto core = core_.lock();
    if (!core || !isLoaded() || core->showing) return;
    spent = true;
    core->showing = shared_from_this();
    core->closeRequested = false;
  }

  bool showing() const {
    auto core = core_.lock();
    return core && core->showing.get() == this;
  }

  Creative creative;
  bool spent = false;

 private:
  std::weak_ptr<HouseAds::Core> core_;
};

void HouseAds::Core::setScreen(Vec2 size) {
  if (size.x == screen.x && size.y == screen.y) return;
  screen = size;
  if (!screenKnown()) return;
  for (auto& w : banners)
    if (auto b = w.lock(); b && b->creative.waiting) fetch(b->creative);
  for (auto& w : interstitials)
    if (auto i = w.lock(); i && i->creative.waiting) fetch(i->creative);
}

HouseAds::HouseAds(net::Web& http, std::string serverUrl, HouseAdsConfig config)
    : core_(std::make_shared<Core>()) {
  core_->http = &http;
  core_->screen = config.screenSize;
  core_->serverUrl = std::move(serverUrl);
  core_->config = std::move(config);
}

HouseAds::~HouseAds() {
  for (auto& w : core_->banners)
    if (auto b = w.lock()) b->creative.cancel();
  for (auto& w : core_->interstitials)
    if (auto i = w.lock()) i->creative.cancel();
  core_->http = nullptr;
  core_->showing.reset();
}

std::shared_ptr<BannerView> HouseAds::createBanner(const std::string& unitId, AdSize, AdPosition pos) {
  auto b = std::make_shared<HouseBanner>(core_, core_->pathFor(unitId, core_->config.bannerPath), pos,
                                         core_->banners.size());
  core_->banners.push_back(b);
  return b;
}

std::shared_ptr<Interstitial> HouseAds::createInterstitial(const std::string& unitId) {
  auto i = std::make_shared<HouseInterstitial>(core_, core_->pathFor(unitId, core_->config.interstitialPath));
  core_->interstitials.push_back(i);
  return i;
}

void HouseAds::update() {
  auto gone = [](const auto& w) { return w.expired(); };
  std::erase_if(core_->banners, gone);
  std::erase_if(core_->interstitials, gone);
  for (auto& w : core_->banners)
    if (auto b = w.lock()) core_->finish(b->creative);
  for (auto& w : core_->interstitials)
    if (auto i = w.lock()) core_->finish(i->creative);

  if (core_->closeRequested && core_->showing) {
    // Keep the closed ad alive through its handler: the handler usually replaces its owner's copy.
    std::shared_ptr<HouseInterstitial> closed = std::move(core_->showing);
    core_->showing.reset();
    core_->closeRequested = false;
    auto handler = closed->onClosed;
    if (handler) handler(*closed);
  }
}

bool HouseAds::interstitialShowing() const { return core_->showing != nullptr; }

void HouseAds::setDevice(Device* device) { core_->device = device; }

float HouseAds::bannerHeight(const Texture& picture, Vec2 screenSize) {
  return std::round(picture.height() * screenSize.y / kReferenceHeight);
}

ScreenRect HouseAds::fitRect(const Texture& picture, Vec2 screenSize) {
  if (picture.width() <= 0 || picture.height() <= 0) return {0, 0, screenSize.x, screenSize.y};
  float s = std::min(screenSize.x / picture.width(), screenSize.y / picture.height());
  float w = picture.width() * s, h = picture.height() * s;
  return {(screenSize.x - w) / 2, (screenSize.y - h) / 2, w, h};
}

ScreenRect HouseAds::closeButtonRect(const ScreenRect& ad, Vec2 screen) {
  // Sized by the screen, not the creative: a flat creative must not shrink the way out.
  float size = std::ceil(screen.y * 0.12f);
  float margin = std::round(screen.y * 0.025f);
  float x = std::max(0.0f, ad.x + ad.w - margin - size);
  float y = std::clamp(ad.y + margin, 0.0f, std::max(0.0f, screen.y - size));
  return {x, y, size, size};
}

ScreenRect HouseAds::markRect(const ScreenRect& ad, Vec2 screen, bool banner) {
  // The mark is 136 x 76: readable for a grown-up, small beside the picture.
  float h = std::round(banner ? std::min(ad.h * 0.6f, screen.y * 0.07f) : screen.y * 0.07f);
  float w = std::round(h * 136 / 76);
  float inset = std::round(banner ? (ad.h - h) / 2 : screen.y * 0.025f);
  return {ad.x + inset, ad.y + inset, w, h};
}

bool HouseAds::bannerLoaded() const {
  for (auto& w : core_->banners)
    if (auto b = w.lock(); b && b->loaded()) return true;
  return false;
}

HouseAds::Overlay HouseAds::overlay(Vec2 screenSize) {
  core_->setScreen(screenSize);
  Overlay o;
  // The latest banner that is shown and has its picture.
  std::shared_ptr<HouseBanner> shown;
  for (auto& w : core_->banners)
    if (auto b = w.lock(); b && b->visible() && b->loaded() && (!shown || b->order > shown->order)) shown = b;
  if (shown) {
    o.banner = shown->creative.texture;
    o.bannerVisible = true;
    float h = bannerHeight(*o.banner, screenSize);
    o.bannerRect = {0, shown->position == AdPosition::Top ? 0 : screenSize.y - h, screenSize.x, h};
    o.bannerMark = markRect(o.bannerRect, screenSize, true);
  }
  if (auto& i = core_->showing) {
    o.interstitial = i->creative.texture;
    o.interstitialShowing = true;
    o.interstitialRect = fitRect(*o.interstitial, screenSize);
    if (!core_->closeTextureTried) {
      core_->closeTextureTried = true;
      core_->closeTexture = decodeSvg(kCloseButtonSvg, sizeof kCloseButtonSvg - 1).texture;
    }
    o.closeButton = core_->closeTexture;
    o.closeRect = closeButtonRect(o.interstitialRect, screenSize);
    o.interstitialMark = markRect(o.interstitialRect, screenSize, false);
  }
  return o;
}

bool HouseAds::handlePointer(Vec2 screenPos, bool pressed, bool released, Vec2 screenSize) {
  Overlay o = overlay(screenSize);
  auto onClose = [&] {
    // A finger is less precise than the drawing: the round target reaches a little past the button.
    const ScreenRect& r = o.closeRect;
    float dx = screenPos.x - (r.x + r.w / 2), dy = screenPos.y - (r.y + r.h / 2);
    float reach = r.w / 2 * 1.3f;
    return dx * dx + dy * dy <= reach * reach;
  };
  // The close button's reach wins over the picture it overlaps.
  auto onPicture = [&] { return !onClose() && o.interstitialRect.contains(screenPos); };
  bool took = false;
  if (pressed) {
    core_->pressTaken = false;
    core_->pressOnClose = false;
    core_->pressOnPicture = false;
    if (o.interstitialShowing) {
      core_->pressTaken = true;
      core_->pressOnClose = onClose();
      core_->pressOnPicture = onPicture();
    } else if (o.bannerVisible && o.bannerRect.contains(screenPos)) {
      core_->pressTaken = true;
    }
    took = core_->pressTaken;
  }
  if (released) {
    if (core_->pressTaken) {
      took = true;
      if (o.interstitialShowing && core_->pressOnClose && onClose()) core_->closeRequested = true;
      if (o.interstitialShowing && core_->pressOnPicture && onPicture()) openAdvertiser();
    }
    // A release that ends a press the game had before the interstitial appeared stays the game's,
    // so nothing it was dragging is left hanging.
    core_->pressTaken = false;
    core_->pressOnClose = false;
    core_->pressOnPicture = false;
  }
  return took;
}

void HouseAds::filterInput(InputState& in, Vec2 screenSize) {
  if (handlePointer(in.screenPos, in.pressed, in.released, screenSize)) {
    in.pressed = false;
    in.released = false;
  }
  // While the overlay holds the finger, the game sees none.
  if (core_->pressTaken) in.down = false;
  if (in.back && handleBack()) in.back = false;
}

void HouseAds::openAdvertiser() {
  // The device records and logs the link, and in a window holds it for the grown-up gate.
  if (core_->device && !core_->config.interstitialLink.empty()) core_->device->openLink(core_->config.interstitialLink);
}

bool HouseAds::handleBack() {
  if (!core_->showing) return false;
  core_->closeRequested = true;
  return true;
}

}  // namespace eng::ads
