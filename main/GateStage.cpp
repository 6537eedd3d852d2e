// The grown-up gate in the runner: links asked for in a frame and the few messages the world holds
// back wait for it; while it is up the world stands still (docs/running.md). A wrong answer's rest
// is kept in the preference store, so closing the game does not end it.
#include <random>

#include "main/GrownUpKeys.h"
#include "main/Stages.h"
#include "platform/core/Log.h"

namespace game {

namespace {

// The rest of the gate across runs (docs/preferences.md). The store keeps integers, so the time is
// in seconds from 2025-01-01 UTC, which lasts until 2093.
constexpr int64_t kEpochMs = 1735689600000;

/// Whether a held message is one a child must not send alone: quitting, and acknowledging the
/// privacy notice (its tick sends TriggerButtons 1; 0 and 2 only show and hide the popup).
bool needsGrownUp(const std::string& method, const eng::Arg& arg) {
  if (method == "QuitGame") return true;
  const int* n = std::get_if<int>(&arg);
  return method == "TriggerButtons" && n && *n == 1;
}

}  // namespace

std::string GateAsk::what() const {
  switch (kind) {
    case Kind::Link:
      return "opening " + link;
    case Kind::Message: {
      // Appended piece by piece: GCC 12's -Wrestrict misreads `"literal" + std::string&&` when optimising.
      std::string s = "sending " + method;
      if (const int* n = std::get_if<int>(&arg)) s.append(" ").append(std::to_string(*n));
      return s;
    }
    case Kind::Corner:
      return "opening the parents' corner";
    case Kind::PlayOn:
      return "playing on";
  }
  return "";
}

std::string GateAsk::hint() const {
  switch (kind) {
    case Kind::Link:
      return "Type the answer to leave the game";
    case Kind::Message:
      return method == "QuitGame" ? "Type the answer to close the game"
                                  : "Type the answer to accept the privacy notice";
    case Kind::Corner:
      return "Type the answer to open the parents' corner";
    case Kind::PlayOn:
      return "Type the answer to play on";
  }
  return "";
}

GateStage::GateStage(const RunOptions& opt, Runtime& rt, eng::sdl::OverlayPainter* painter,
                     eng::sdl::SceneDrawer& drawer, RealClock clock, std::function<void()> holdSound)
    : rt_(rt),
      drawer_(drawer),
      clock_(std::move(clock)),
      holdSound_(std::move(holdSound)),
      on_(opt.grownUpGate.value_or(!opt.headless)),
      gate_(opt.seed >= 0 ? static_cast<uint32_t>(opt.seed) : std::random_device{}()) {
  rt_.device.setLinkGate(on_);
  rt_.world.setMessageHold(
      [this](eng::GameObject& o, const std::string& m, const eng::Arg& a) { return hold(o, m, a); });
  if (!on_) return;
  savedWrong_ = rt_.prefs->getInt(keys::kGateWrongAnswers);
  savedRestUntil_ = savedWrong_ > 0 ? kEpochMs + int64_t{rt_.prefs->getInt(keys::kGateRestUntil)} * 1000 : 0;
  gate_.restore(savedWrong_, savedRestUntil_, clock_());
  if (!painter || !painter->ready()) {
    eng::Log::line("Grown-up gate: " + (painter ? painter->error() : std::string("no screen")) + "; links stay closed");
    return;
  }
  view_ = std::make_unique<eng::sdl::GrownUpGateView>(*painter);
}

GateStage::~GateStage() { rt_.world.setMessageHold(nullptr); }

bool GateStage::hold(eng::GameObject& receiver, const std::string& method, const eng::Arg& arg) {
  GateAsk a;
  if (method == kCornerMessage) {
    a.kind = GateAsk::Kind::Corner;
  } else if (on_ && needsGrownUp(method, arg) && receiver.hasMethod(method)) {
    a.kind = GateAsk::Kind::Message;
    a.receiver = eng::Ref<eng::GameObject>(&receiver);
    a.method = method;
    a.arg = arg;
  } else {
    return false;
  }
  // One question at a time: what comes while one waits is dropped, never let through.
  if (pending_ || showing()) {
    eng::Log::line("Grown-up gate: dropped " + a.what() + ", a grown-up is already asked");
    return true;
  }
  pending_ = std::move(a);
  return true;
}

void GateStage::openIfAsked() {
  auto link = rt_.device.takeGatedLink();
  std::optional<GateAsk> a;
  a.swap(pending_);
  if (link) {
    if (a) {
      eng::Log::line("Link dropped, a grown-up is already asked for " + a->what());
    } else {
      a = GateAsk{};
      a->link = *link;
    }
  }
  if (a) ask(std::move(*a), rt_.world.input());
}

void GateStage::ask(GateAsk a, const eng::InputState& input) {
  if (!on_) {
    grant(a, input);
    return;
  }
  if (showing()) {
    eng::Log::line("Grown-up gate: dropped " + a.what() + ", a grown-up is already asked");
    return;
  }
  if (!view_) {
    eng::Log::line("Grown-up gate: cannot be shown, not " + a.what());
    return;
  }
  asked_ = std::move(a);
  int64_t now = clock_();
  gate_.show(now);
  input_ = input;  // the press that opened it is still held: its release is the gate's
  eng::Log::line("Grown-up gate: asks before " + asked_.what() +
                 (gate_.resting(now) ? ", resting " + std::to_string(gate_.restSecondsLeft(now)) + " s" : ""));
  holdSound_();
}

void GateStage::grant(const GateAsk& a, const eng::InputState& input) {
  switch (a.kind) {
    case GateAsk::Kind::Link:
      rt_.device.handOn(a.link);
      break;
    case GateAsk::Kind::Message:
      if (a.receiver) rt_.world.sendPastHold(*a.receiver, a.method, a.arg);
      break;
    case GateAsk::Kind::Corner:
    case GateAsk::Kind::PlayOn:
      if (onGranted) onGranted(a, input);
      break;
  }
}

void GateStage::keepRest() {
  if (gate_.wrongInARow() == savedWrong_ && gate_.restUntil() == savedRestUntil_) return;
  savedWrong_ = gate_.wrongInARow();
  savedRestUntil_ = gate_.restUntil();
  rt_.prefs->setInt(keys::kGateWrongAnswers, savedWrong_);
  rt_.prefs->setInt(keys::kGateRestUntil, savedWrong_ > 0 ? static_cast<int>((savedRestUntil_ - kEpochMs) / 1000) : 0);
}

void GateStage::frame(float, eng::sdl::PointerQueue& queue) {
  int64_t now = clock_();
  queue.fill(input_);
  if (input_.back) gate_.back();
  uint64_t answers = gate_.answers();
  gate_.pointer(input_.screenPos, input_.pressed, input_.released, rt_.world.screenSize(), now);
  gate_.update(now);
  if (gate_.answers() != answers && gate_.showing())
    eng::Log::line("Grown-up gate: wrong answer, resting " + std::to_string(gate_.restSecondsLeft(now)) + " s");
  keepRest();
  if (gate_.showing()) return;
  if (gate_.answeredRight()) {
    eng::Log::line("Grown-up gate: right answer, " + asked_.what());
    grant(asked_, input_);
  } else {
    eng::Log::line("Grown-up gate: closed without " + asked_.what());
  }
  holdSound_();
}

SDL_Texture* OverlayPicture::get(Runtime& rt, eng::sdl::SceneDrawer& drawer, const char* who) {
  if (!texture_ && !tried_) {
    tried_ = true;
    std::string err;
    texture_ = rt.assets.texture(path_, err);
    if (!texture_) eng::Log::line(std::string(who) + ": " + err);
  }
  return texture_ ? drawer.textureFor(*texture_) : nullptr;
}

void GateStage::draw(eng::Vec2 screenSize) {
  if (!gate_.showing() || !view_) return;
  int64_t now = clock_();
  SDL_Texture* picture = nullptr;
  if (gate_.resting(now)) picture = restPicture_.get(rt_, drawer_, "Grown-up gate");
  view_->draw(gate_, screenSize, asked_.hint(), now, picture);
}

}  // namespace game
