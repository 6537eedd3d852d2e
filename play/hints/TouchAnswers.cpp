#include "play/hints/TouchAnswers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/SoundPreference.h"

namespace {

constexpr float kPi = 3.14159265358979f;

bool present(const eng::GameObject* o) { return o && o->activeInScene() && !o->pendingRemoval(); }

void everyPicture(eng::GameObject& o, const std::function<void(eng::SpriteRenderer&)>& fn) {
  if (!present(&o)) return;
  for (auto* r : o.getAll<eng::SpriteRenderer>()) fn(*r);
  for (auto* c : o.children()) everyPicture(*c, fn);
}

}  // namespace

double TouchAnswers::lengthOf(Kind kind) {
  switch (kind) {
    case Kind::Bounce:
      return kBounce;
    case Kind::HappyBounce:
      return kHappyBounce;
    case Kind::Hold:
      return 1e9;  // until the finger lifts
    case Kind::LetGo:
      return 0.1;
    case Kind::Wiggle:
      break;
  }
  return kWiggle;
}

void TouchAnswers::onCreate() { dim(); }

void TouchAnswers::onUpdate() {
  // Stands still while the game is paused; a touch then is the dialog's.
  if (world().timeScale() == 0) return;
  const eng::InputState& in = world().input();
  if (in.pressed) {
    // What the press went to, not what is under the finger now: a tap step turns its collider off
    // as it takes the press, and must not then be told "not yet".
    const eng::Vec2 p = world().pointerWorld().xy();
    answer(p, in.released ? world().frontmostAt(p) : world().pressedObject());
  }
  animate();
  dim();
}

void TouchAnswers::onDisable() {
  settleAll();
  undimAll();
}

void TouchAnswers::onDestroy() { onDisable(); }

TouchAnswers::Answer TouchAnswers::answerFor(eng::Vec2 p, eng::GameObject** wrapper) const {
  return answerFor(p, world().frontmostAt(p), wrapper);
}

TouchAnswers::Answer TouchAnswers::answerFor(eng::Vec2 p, eng::GameObject* target, eng::GameObject** wrapper) const {
  eng::World& w = world();
  // A live tool, a button or a tap step takes the press and answers it itself.
  if (w.buttonAt(p, target)) return Answer::None;
  if (target && hints::answersPresses(*target)) {
    bool quiet = false;
    for (const eng::GameObject* o = target; o && !quiet; o = o->parent())
      for (auto& q : passive) quiet = quiet || q.get() == o;
    if (!quiet) {
      // A choice button acts on its release; until then it sinks under the finger.
      for (auto& d : dimmed)
        for (const eng::GameObject* o = target; o; o = o->parent())
          if (d.get() == o) {
            if (wrapper) *wrapper = d.get();
            return Answer::Hold;
          }
      // Any other button too acts on its release: the touch leaves a quiet sparkle meanwhile.
      for (const char* type : {"ButtonControl", "TweenPress", "TweenPress2"})
        if (target->getByType(type)) return Answer::Touch;
      return Answer::None;
    }
  }
  // Otherwise the front-most picture of a puppy or an item under the finger.
  eng::GameObject* best = nullptr;
  bool bestIsPuppy = false;
  int bestOrder = 0;
  uint64_t bestSeq = 0;
  auto consider = [&](const std::vector<eng::Ref<eng::GameObject>>& list, bool puppy) {
    for (auto& ref : list) {
      eng::GameObject* o = ref.get();
      if (!present(o)) continue;
      for (eng::SpriteRenderer* r : hints::drawnPictures(*o)) {
        if (!hints::covers(*r, p)) continue;
        if (best && (r->sortingOrder < bestOrder || (r->sortingOrder == bestOrder && r->creationSeq() < bestSeq)))
          continue;
        best = o;
        bestIsPuppy = puppy;
        bestOrder = r->sortingOrder;
        bestSeq = r->creationSeq();
      }
    }
  };
  consider(puppies, true);
  consider(items, false);
  if (wrapper) *wrapper = best;
  if (!best) return Answer::Sparkle;
  if (bestIsPuppy) return Answer::Giggle;
  // A live item touched beside its grab area is not "not yet": the child only missed it.
  return hints::liveBelow(*best) ? Answer::Sparkle : Answer::NotYet;
}

void TouchAnswers::answer(eng::Vec2 p, eng::GameObject* hit) {
  eng::GameObject* wrapper = nullptr;
  const double now = world().time();
  switch (answerFor(p, hit, &wrapper)) {
    case Answer::None:
      return;
    case Answer::Hold:
      wobble(*wrapper, Kind::Hold);
      return;
    case Answer::Touch:
      spawnAt(sparkle, p);
      return;
    case Answer::Giggle:
      bouncePuppy(present(success.get()) ? Kind::HappyBounce : Kind::Bounce);
      spawnAt(hearts, p);
      if (!giggles.empty() && now - lastSay_ >= kSoundGap) say(giggles[nextGiggle_++ % giggles.size()], false);
      return;
    case Answer::NotYet:
      // A press while the wiggle still goes leaves a sparkle instead, so that it is seen too.
      if (!wobble(*wrapper, Kind::Wiggle)) spawnAt(sparkle, p);
      if (now - lastSay_ >= kSoundGap) say(notYet, false);
      return;
    case Answer::Sparkle:
      spawnAt(sparkle, p);
      if (now - lastSparkleSound_ >= kSparkleSoundGap) {
        lastSparkleSound_ = now;
        say(sparkleSound, true);
      }
      return;
  }
}

void TouchAnswers::spawnAt(const eng::TemplatePtr& t, eng::Vec2 p) {
  const double now = world().time();
  std::erase_if(sparkles_, [](const eng::Ref<eng::GameObject>& s) { return !present(s.get()); });
  if (!t || now - lastSpawn_ < kSparkleGap || static_cast<int>(sparkles_.size()) >= kMaxSparkles) return;
  lastSpawn_ = now;
  if (eng::GameObject* s = world().spawn(t, eng::Vec3{p.x, p.y, 0})) sparkles_.emplace_back(s);
}

void TouchAnswers::say(const eng::AudioClipPtr& clip, bool sparkle) {
  if (!sparkle) lastSay_ = world().time();
  auto sources = gameObject().getAll<eng::AudioSource>();
  if (sources.empty()) return;
  playOnce(world(), sparkle && sources.size() > 1 ? sources[1] : sources[0], clip);
}

bool TouchAnswers::bouncePuppy(Kind kind) {
  // Its layers may stand in several groups of the scene: one bounce, about the feet of them all.
  std::vector<eng::GameObject*> parts;
  hints::Box box;
  bool any = false;
  for (auto& ref : puppies) {
    if (!present(ref.get())) continue;
    parts.push_back(ref.get());
    for (auto* r : hints::drawnPictures(*ref)) {
      const hints::Box b = hints::pictureBox(*r);
      if (!any) box = b;
      box.add(b);
      any = true;
    }
  }
  if (!any) return false;
  const eng::Vec2 feet{box.centre().x, box.min.y};
  bool started = false;
  for (auto* o : parts) started = wobble(*o, kind, &feet) || started;
  return started;
}

bool TouchAnswers::wobble(eng::GameObject& wrapper, Kind kind, const eng::Vec2* pivot) {
  const double now = world().time();
  for (Wobble& w : wobbles_) {
    if (w.wrapper.get() != &wrapper) continue;
    // Mashing does not restart a move that has only begun: it plays on, and the next press may.
    if (w.kind != Kind::Hold && (w.kind == Kind::LetGo || now - w.from >= 0.6 * lengthOf(w.kind))) {
      w.from = now;
      w.kind = kind;
      return true;
    }
    return false;
  }
  eng::Vec2 at;
  if (pivot) {
    at = *pivot;
  } else {
    // A wiggle turns about the middle.
    auto pics = hints::drawnPictures(wrapper);
    if (pics.empty()) return false;
    hints::Box box = hints::pictureBox(*pics.front());
    for (auto* r : pics) box.add(hints::pictureBox(*r));
    at = box.centre();
  }
  wobbles_.push_back(
      {eng::Ref<eng::GameObject>(&wrapper), hints::Rest::of(wrapper), kind, now, hints::inParentSpace(wrapper, at)});
  return true;
}

void TouchAnswers::animate() {
  const double now = world().time();
  std::erase_if(wobbles_, [&](Wobble& w) {
    eng::GameObject* o = w.wrapper.get();
    if (!o) return true;
    const float len = static_cast<float>(lengthOf(w.kind));
    const float t = static_cast<float>(now - w.from);
    if (t >= len) {
      w.rest.restore(*o);
      return true;
    }
    const float x = t / len;
    hints::Pose pose;
    switch (w.kind) {
      case Kind::Bounce: {
        const float squash = 0.07f * std::sin(2 * kPi * x);
        pose.scale = {1 + squash, 1 - squash};
        pose.offset = {0, 0.12f * std::sin(kPi * x)};
        break;
      }
      case Kind::HappyBounce: {
        const float squash = 0.08f * std::sin(4 * kPi * x);
        pose.scale = {1 + squash, 1 - squash};
        pose.offset = {0, 0.25f * std::abs(std::sin(2 * kPi * x))};
        break;
      }
      case Kind::Wiggle:
        // A little "no-no": a turn and a shake side to side, dying away.
        pose.turn = 9 * std::sin(4 * kPi * x) * (1 - x);
        pose.offset = {0.07f * std::sin(4 * kPi * x) * (1 - x), 0};
        break;
      case Kind::Hold: {
        const float k = 1 - (1 - kHeld) * std::min(t / 0.08f, 1.0f);
        pose.scale = {k, k};
        if (!world().input().down) {
          w.kind = Kind::LetGo;
          w.from = now;
        }
        break;
      }
      case Kind::LetGo: {
        const float k = kHeld + (1 - kHeld) * hints::smooth(x);
        pose.scale = {k, k};
        break;
      }
    }
    hints::applyPose(*o, w.rest, w.pivot, pose);
    return false;
  });
}

void TouchAnswers::settleAll() {
  for (Wobble& w : wobbles_)
    if (eng::GameObject* o = w.wrapper.get()) w.rest.restore(*o);
  wobbles_.clear();
}

void TouchAnswers::dim() {
  liveWas_.resize(dimmed.size(), -1);
  for (size_t i = 0; i < dimmed.size(); ++i) {
    eng::GameObject* o = dimmed[i].get();
    if (!o) continue;
    // Only when a wrapper turns live or dead: in between the game's own colours are left alone.
    const bool on = hints::liveBelow(*o);
    if (liveWas_[i] == static_cast<signed char>(on)) continue;
    liveWas_[i] = static_cast<signed char>(on);
    everyPicture(*o, [&](eng::SpriteRenderer& r) {
      auto it = std::find_if(dim_.begin(), dim_.end(), [&](const Dimmed& d) { return d.picture.get() == &r; });
      if (on) {
        if (it != dim_.end()) {
          r.color = it->own;
          dim_.erase(it);
        }
        return;
      }
      if (it == dim_.end()) it = dim_.insert(dim_.end(), {eng::Ref<eng::SpriteRenderer>(&r), r.color});
      r.color = {it->own.r * kDim, it->own.g * kDim, it->own.b * kDim, it->own.a * kDimAlpha};
    });
  }
}

void TouchAnswers::undimAll() {
  for (Dimmed& d : dim_)
    if (auto* r = d.picture.get()) r->color = d.own;
  dim_.clear();
  liveWas_.clear();
}

ENG_COMPONENT(TouchAnswers) {
  b.field("puppies", &TouchAnswers::puppies)
      .field("items", &TouchAnswers::items)
      .field("dimmed", &TouchAnswers::dimmed)
      .field("passive", &TouchAnswers::passive)
      .field("success", &TouchAnswers::success)
      .field("giggles", &TouchAnswers::giggles)
      .field("notYet", &TouchAnswers::notYet)
      .field("sparkleSound", &TouchAnswers::sparkleSound)
      .field("sparkle", &TouchAnswers::sparkle)
      .field("hearts", &TouchAnswers::hearts);
}
