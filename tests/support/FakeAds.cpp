/*
 * Plays an ad network in memory, where loads finish and ads close only inside update(), so the
 * test decides when results arrive. The service and the ads it hands out share one State, which
 * counts calls, queues unfinished loads and holds the interstitial on screen. load() fixes the
 * outcome and queues the load; the next update() settles it.
 */
#include "support/FakeAds.h"

#include <algorithm>

namespace eng::ads {

namespace {
enum class LoadState { None, Pending, Loaded, Failed };

// Owned by its ad and reused for each of that ad's loads. The queue holds it weakly, so update()
// skips an ad that was dropped while loading.
struct FakeLoad {
  LoadState state = LoadState::None;
  bool outcome = true;  // what the pending load will end in
};
}  // namespace

struct FakeAds::State {
  bool nextBannerOk = true, nextInterstitialOk = true;
  std::vector<Unit> created;
  std::vector<std::string> bannerCalls;
  int bannerLoads = 0, interstitialLoads = 0, shown = 0;
  std::vector<std::weak_ptr<FakeLoad>> pending;
  std::shared_ptr<Interstitial> showing;
  std::weak_ptr<BannerView> lastBanner;
  // Set by closeInterstitial() and used up by update(), which is where onClosed runs.
  bool closeAsked = false;

  // The outcome flag works once: it is copied into the load and set back to true, so one
  // setNextLoadSucceeds(kind, false) fails one load. Loading again before update() queues the same
  // record twice; the second entry is then skipped, as it is no longer Pending.
  void startLoad(const std::shared_ptr<FakeLoad>& l, bool& nextOk) {
    l->state = LoadState::Pending;
    l->outcome = nextOk;
    nextOk = true;
    pending.push_back(l);
  }
};

namespace {

class FakeBanner : public BannerView {
 public:
  explicit FakeBanner(std::shared_ptr<FakeAds::State> s) : s_(std::move(s)) {}
  void load(const AdRequest&) override {
    ++s_->bannerLoads;
    s_->startLoad(load_, s_->nextBannerOk);
  }
  void show() override {
    s_->bannerCalls.push_back("show");
    visible_ = true;
  }
  void hide() override {
    s_->bannerCalls.push_back("hide");
    visible_ = false;
  }
  bool visible() const override { return visible_; }
  bool loaded() const override { return load_->state == LoadState::Loaded; }

 private:
  std::shared_ptr<FakeAds::State> s_;
  std::shared_ptr<FakeLoad> load_ = std::make_shared<FakeLoad>();
  bool visible_ = true;  // a loaded banner view shows until it is hidden
};

// show() stores a shared pointer to the ad itself, so an instance has to be owned by a shared_ptr,
// as createInterstitial() arranges.
class FakeInterstitial : public Interstitial, public std::enable_shared_from_this<FakeInterstitial> {
 public:
  explicit FakeInterstitial(std::shared_ptr<FakeAds::State> s) : s_(std::move(s)) {}
  void load(const AdRequest&) override {
    ++s_->interstitialLoads;
    s_->startLoad(load_, s_->nextInterstitialOk);
  }
  bool isLoaded() const override { return load_->state == LoadState::Loaded; }
  /// Like the network's own: an ad shows once, and only when loaded and no other one covers the screen.
  void show() override {
    if (!isLoaded() || s_->showing) return;
    // Showing uses the ad up: isLoaded() stays false until a new load() is settled.
    load_->state = LoadState::None;
    s_->showing = shared_from_this();
    ++s_->shown;
  }

 private:
  std::shared_ptr<FakeAds::State> s_;
  std::shared_ptr<FakeLoad> load_ = std::make_shared<FakeLoad>();
};

}  // namespace

FakeAds::FakeAds() : state_(std::make_shared<State>()) {}

// A shown ad holds State and State holds the shown ad; resetting showing breaks that cycle, which
// would otherwise keep both alive.
FakeAds::~FakeAds() {
  state_->pending.clear();
  state_->showing.reset();
}

std::shared_ptr<BannerView> FakeAds::createBanner(const std::string& unitId, AdSize size, AdPosition pos) {
  state_->created.push_back({Kind::Banner, unitId, size, pos});
  auto banner = std::make_shared<FakeBanner>(state_);
  // Kept weakly, so tracking the banner does not prolong its life; once its owners drop it,
  // bannerVisible() returns false.
  state_->lastBanner = banner;
  return banner;
}

std::shared_ptr<Interstitial> FakeAds::createInterstitial(const std::string& unitId) {
  state_->created.push_back({Kind::Interstitial, unitId, AdSize::SmartBanner, AdPosition::Top});
  return std::make_shared<FakeInterstitial>(state_);
}

void FakeAds::update() {
  std::vector<std::weak_ptr<FakeLoad>> due;
  // The swap takes the queue and empties it in one go, so a load started by onClosed below waits
  // in the emptied queue.
  due.swap(state_->pending);
  for (auto& w : due)
    if (auto l = w.lock(); l && l->state == LoadState::Pending)
      l->state = l->outcome ? LoadState::Loaded : LoadState::Failed;

  if (state_->closeAsked && state_->showing) {
    state_->closeAsked = false;
    // Held here so the ad outlives its own event whatever the handler replaces.
    std::shared_ptr<Interstitial> closing = std::move(state_->showing);
    // Emptied before the handler runs, so the handler sees no interstitial showing and may show
    // another loaded one straight away.
    state_->showing.reset();
    if (closing->onClosed) closing->onClosed(*closing);
  }
}

bool FakeAds::interstitialShowing() const { return state_->showing != nullptr; }

void FakeAds::setNextLoadSucceeds(Kind kind, bool ok) {
  (kind == Kind::Banner ? state_->nextBannerOk : state_->nextInterstitialOk) = ok;
}

bool FakeAds::closeInterstitial() {
  if (!state_->showing) return false;
  // Asking twice before an update() sets the same flag and raises a single closed event.
  state_->closeAsked = true;
  return true;
}

const std::vector<FakeAds::Unit>& FakeAds::created() const { return state_->created; }

int FakeAds::createdCount(Kind kind) const {
  return static_cast<int>(
      std::count_if(state_->created.begin(), state_->created.end(), [kind](const Unit& u) { return u.kind == kind; }));
}

const std::vector<std::string>& FakeAds::bannerCalls() const { return state_->bannerCalls; }

bool FakeAds::bannerVisible() const {
  auto banner = state_->lastBanner.lock();
  return banner && banner->visible();
}

int FakeAds::loadCalls(Kind kind) const {
  return kind == Kind::Banner ? state_->bannerLoads : state_->interstitialLoads;
}

int FakeAds::interstitialsShown() const { return state_->shown; }

}  // namespace eng::ads
