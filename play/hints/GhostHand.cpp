#include "play/hints/GhostHand.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundPreference.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr double kDue = eng::World::kTimeTolerance;

// Phases of the shows, in seconds.
constexpr float kAppear = 0.4f, kGrip = 0.3f, kFade = 0.5f;
constexpr float kCarry = 2.2f, kHold = 0.5f;     // drag
constexpr float kReachArea = 1.2f, kRub = 2.4f;  // rub: three strokes across
constexpr float kStroke = 0.8f, kDrift = 2.4f;
constexpr float kApproach = 0.7f, kPress = 0.2f, kRest = 0.2f;  // tap: two presses
constexpr float kGripScale = 0.88f, kPressScale = 0.8f;
// A tap's hand comes in from below and to the right, where the picture's palm is.
const eng::Vec2 kTapFrom{0.75f, -0.55f};

eng::Vec2 bezier(eng::Vec2 a, eng::Vec2 c, eng::Vec2 b, float u) {
  const float v = 1 - u;
  return a * (v * v) + c * (2 * u * v) + b * (u * u);
}

float len(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Where a target is: a drop is decided by colliders, so their centre; a rub works on the picture.
hints::Box targetBox(const eng::GameObject& target, bool picture) {
  auto fromCollider = [&](hints::Box& out) {
    for (auto* c : target.getAll<eng::Collider2D>())
      if (c->enabled()) return out = hints::colliderBox(*c), true;
    if (auto* c = target.get<eng::Collider2D>()) return out = hints::colliderBox(*c), true;
    return false;
  };
  auto fromPictures = [&](hints::Box& out) {
    auto pics = hints::drawnPictures(target);
    if (pics.empty()) return false;
    out = hints::pictureBox(*pics.front());
    for (auto* p : pics) out.add(hints::pictureBox(*p));
    return true;
  };
  hints::Box box;
  if (picture ? (fromPictures(box) || fromCollider(box)) : (fromCollider(box) || fromPictures(box))) return box;
  const eng::Vec2 p = target.worldPosition().xy();
  return {p, p};
}

void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

void GhostHand::onCreate() {
  if (auto* r = hand ? hand->get<eng::SpriteRenderer>() : nullptr) handColor_ = r->color;
  hideGhost();
}

void GhostHand::join(StepHint& hint) {
  for (auto& h : hints_)
    if (h.get() == &hint) return;
  hints_.emplace_back(&hint);
}

void GhostHand::onUpdate() {
  // Stands still while the game is paused: the clock is game time, and a touch then is the dialog's.
  if (world().timeScale() == 0) return;
  pick();
  if (!running_) return;
  const eng::InputState& in = world().input();
  if (in.pressed || in.down || in.released) return restart();

  const double idle = world().time() - idleFrom_;
  if (idle >= kPulseAfter - kDue) pulse(idle - kPulseAfter);
  if (!showing_ && idle >= nextShow_ - kDue) {
    showFrom_ = nextShow_;
    ++shows_;
    nextShow_ += shows_ % kShowsBeforeRest == 0 ? kRestAfterShows : kShowEvery;
    startShow();
  }
  if (showing_) {
    const float t = static_cast<float>(idle - showFrom_);
    if (t >= show_.length) {
      showing_ = false;
      hideGhost();
    } else {
      pose(t);
    }
  }
}

void GhostHand::pulse(double t) {
  if (!pulsing_) {
    // The prompt is said once, as the pulse starts.
    pulsing_ = true;
    pulsed_ = running_->pulse;
    if (pulsed_) pulseRest_ = hints::Rest::of(*pulsed_);
    if (!prompted_) playOnce(world(), gameObject().get<eng::AudioSource>(), running_->prompt);
    prompted_ = true;
  }
  if (!pulsed_) return;
  const float k = 1 + kPulseGrowth * (0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(t) / kPulsePeriod));
  // About the hint's own place, wherever its clip has moved it.
  eng::Vec2 pivot = pulseRest_.position.xy();
  if (auto* hint = pulsed_->child(0)) {
    const eng::Vec3 p = hint->localPosition();
    pivot = pivot + eng::Vec2{p.x * pulseRest_.scale.x, p.y * pulseRest_.scale.y};
  }
  hints::Pose pose;
  pose.scale = {k, k};
  hints::applyPose(*pulsed_, pulseRest_, pivot, pose);
}

// The newest step that waits is the one the child is on (an older one may still be live, such as a
// choice that can be made again).
void GhostHand::pick() {
  StepHint* best = nullptr;
  const double now = world().time();
  std::erase_if(hints_, [](const eng::Ref<StepHint>& h) { return !h; });
  for (auto& ref : hints_) {
    StepHint* h = ref.get();
    const bool armed = h->armed();
    if (armed && !h->wasArmed_) h->armedSince_ = now;
    h->wasArmed_ = armed;
    if (armed && (!best || h->armedSince_ >= best->armedSince_)) best = h;
  }
  if (best == running_.get()) return;
  stopHelp();
  running_ = eng::Ref<StepHint>(best);
  restart();
}

void GhostHand::restart() {
  stopHelp();
  idleFrom_ = world().time();
  nextShow_ = kShowAfter;
  shows_ = 0;
  prompted_ = false;
}

void GhostHand::stopHelp() {
  if (pulsing_ && pulsed_) pulseRest_.restore(*pulsed_);
  pulsing_ = false;
  pulsed_.reset();
  showing_ = false;
  hideGhost();
}

void GhostHand::onDisable() { stopHelp(); }
void GhostHand::onDestroy() { stopHelp(); }

void GhostHand::hideGhost() {
  show(hand, false);
  show(tool, false);
}

GhostHand::Show GhostHand::plan(const StepHint& hint) {
  Show s;
  s.action = hint.action;
  const eng::GameObject* target = hint.currentTarget();
  const eng::Vec2 grip = hint.toolObject()->worldPosition().xy();
  const eng::Vec2 tip = hint.tipOffset();
  if (hint.action == StepHint::Action::Tap) {
    s.end = targetBox(*target, false).centre();
    s.start = s.end + kTapFrom;
    s.length = kAppear + kApproach + 4 * kPress + kRest + kFade;
    return s;
  }
  const hints::Box box = targetBox(*target, hint.action == StepHint::Action::Rub);
  s.start = grip;
  s.end = box.centre() - tip;  // the tool's working point over the target's middle
  // The tool travels in a gentle arc, bowed upwards (downwards near the top of the view).
  const eng::Vec2 d = s.end - s.start;
  const float l = len(d);
  eng::Vec2 n = l > 0 ? eng::Vec2{-d.y / l, d.x / l} : eng::Vec2{0, 1};
  if (n.y < 0) n = n * -1;
  s.bend = (s.start + s.end) * 0.5f + n * (0.3f * l);
  if (s.bend.y > 2.3f) s.bend = (s.start + s.end) * 0.5f - n * (0.3f * l);
  if (hint.action == StepHint::Action::Drag) {
    s.length = kAppear + kGrip + kCarry + kHold + kFade;
  } else {
    const eng::Vec2 half = box.half();
    s.reach = {std::clamp(half.x * 0.7f, 0.12f, 1.0f), std::clamp(half.y * 0.6f, 0.08f, 0.8f)};
    s.length = kAppear + kGrip + kReachArea + kRub + kFade;
  }
  return s;
}

GhostHand::Frame GhostHand::at(const Show& s, float t) {
  Frame f;
  const float fadeIn = hints::smooth(t / kAppear), fadeOut = 1 - hints::smooth((t - (s.length - kFade)) / kFade);
  f.fade = std::min(fadeIn, fadeOut);
  if (s.action == StepHint::Action::Tap) {
    const float arrive = kAppear + kApproach;
    f.finger = s.start + (s.end - s.start) * hints::smooth((t - kAppear) / kApproach);
    const float p = t - arrive;
    if (p >= 0 && p < 4 * kPress) {
      // Down, up, down, up.
      const float x = std::fmod(p, 2 * kPress) / kPress;
      f.handScale = 1 - (1 - kPressScale) * (x < 1 ? hints::smooth(x) : 1 - hints::smooth(x - 1));
    }
    // Off again the way it came, a little.
    f.finger = f.finger + kTapFrom * (0.3f * hints::smooth((t - (s.length - kFade)) / kFade));
    return f;
  }
  const float held = kAppear + kGrip;
  const float carry = s.action == StepHint::Action::Drag ? kCarry : kReachArea;
  // The hand closes on the tool, carries it and lets go as it fades.
  const float close = hints::smooth((t - kAppear) / kGrip), open = hints::smooth((t - (s.length - kFade)) / kFade);
  f.handScale = 1 - (1 - kGripScale) * (close - open);
  f.finger = bezier(s.start, s.bend, s.end, hints::smooth((t - held) / carry));
  if (s.action == StepHint::Action::Rub) {
    const float r = std::clamp(t - (held + carry), 0.0f, kRub);
    f.finger =
        f.finger + eng::Vec2{s.reach.x * std::sin(kTwoPi * r / kStroke), s.reach.y * std::sin(kTwoPi * r / kDrift)};
  }
  return f;
}

void GhostHand::startShow() {
  StepHint& h = *running_;
  show_ = plan(h);
  showing_ = true;
  show(hand, true);
  const bool carries = h.action != StepHint::Action::Tap;
  show(tool, carries);
  if (carries && tool) {
    const eng::GameObject& real = *h.toolObject();
    if (auto* ghost = tool->get<eng::SpriteRenderer>()) {
      const eng::SpriteRenderer* picture = real.get<eng::SpriteRenderer>();
      ghost->sprite = picture ? picture->sprite : nullptr;
      ghost->flipX = picture && picture->flipX;
      ghost->flipY = picture && picture->flipY;
    }
    const eng::Vec2 s = real.worldScale();
    tool->setLocalScale({s.x, s.y, 1});
    tool->setLocalEuler({0, 0, real.worldRotationZ()});
  }
  pose(0);
}

void GhostHand::pose(float t) {
  const Frame f = at(show_, t);
  if (hand) {
    hand->setWorldPosition({f.finger.x, f.finger.y, 0});
    hand->setLocalScale({f.handScale, f.handScale, 1});
    if (auto* r = hand->get<eng::SpriteRenderer>()) {
      r->color = handColor_;
      r->color.a = handColor_.a * kHandAlpha * f.fade;
    }
  }
  if (tool && tool->activeSelf()) {
    tool->setWorldPosition({f.finger.x, f.finger.y, 0});
    if (auto* r = tool->get<eng::SpriteRenderer>()) r->color = {1, 1, 1, kToolAlpha * f.fade};
  }
}

ENG_COMPONENT(GhostHand) { b.field("hand", &GhostHand::hand).field("tool", &GhostHand::tool); }
