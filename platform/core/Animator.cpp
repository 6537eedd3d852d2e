/*
 * Plays keyframed clips on a game object and loads those clips from scene JSON. Each advance()
 * picks the clip of the current "state" value, moves the clip time on, writes the sampled pose to
 * the object and sends the events that time has passed. Writing "state" or enabling the component
 * only sets a flag; the restart itself happens in the next advance(). Loading takes two passes,
 * clips first and event targets second.
 */
#include "platform/core/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/BuiltinComponents.h"
#include "platform/core/World.h"

namespace eng {

namespace {
// Linear between keys, held at the first and last values outside them. Keys must be non-empty and
// in time order. With value 0 at 1 s and 10 at 3 s, t = 1.5 gives u = 0.25 and 2.5. Two keys at
// one time make a jump: that exact time still gives the earlier one.
template <class V>
V sample(const std::vector<Key<V>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1;
      if constexpr (std::is_same_v<V, Color>)
        return {lerp(a.value.r, b.value.r, u), lerp(a.value.g, b.value.g, u), lerp(a.value.b, b.value.b, u),
                lerp(a.value.a, b.value.a, u)};
      else
        return lerp(a.value, b.value, u);
    }
  }
  return keys.back().value;
}
}  // namespace

void Animator::setInteger(const std::string& param, int value) {
  params_[param] = value;
  // Only a flag, so an animation event may call this: fire() sees it and stops, and the new clip
  // starts in the next advance().
  if (param == "state") restart_ = true;
}

int Animator::getInteger(const std::string& param) const {
  auto it = params_.find(param);
  return it == params_.end() ? 0 : it->second;
}

void Animator::onEnable() { restart_ = true; }

void Animator::apply(const AnimClip& c, float t) {
  GameObject& o = gameObject();
  // A track without keys leaves its property alone, and sample() must not get an empty list.
  if (!c.position.empty()) o.setLocalPosition(sample(c.position, t));
  if (!c.scale.empty()) o.setLocalScale(sample(c.scale, t));
  if (!c.rotation.empty()) o.setLocalEuler(sample(c.rotation, t));
  if (!c.color.empty()) {
    Color col = sample(c.color, t);
    if (auto* sr = o.get<SpriteRenderer>()) sr->color = col;
    else if (auto* img = o.get<UIImage>()) img->color = col;
  }
  if (!c.fill.empty())
    if (auto* img = o.get<UIImage>()) img->fill = sample(c.fill, t);
  if (!c.sprite.empty()) {
    SpritePtr s = c.sprite.front().value;
    for (auto& k : c.sprite)
      if (k.time <= t) s = k.value;
    if (auto* sr = o.get<SpriteRenderer>()) sr->sprite = s;
    else if (auto* img = o.get<UIImage>()) img->sprite = s;
  }
}

void Animator::advance(float dt) {
  int state = getInteger("state");
  double prev = time_;
  bool fresh = false;
  if (restart_ || state != playing_) {
    restart_ = false;
    playing_ = state;
    time_ = 0;
    prev = 0;
    finished_ = false;
    fresh = true;
  }
  auto it = clips.find(playing_);
  if (it == clips.end()) return;
  const AnimClip& clip = it->second;
  if (finished_) return;
  // Clip time is summed in double and read with the world's tolerance, so an event at 1.0 s falls in
  // the same frame as a 1 s tween or timed call (60 frames of 1/60 s).
  constexpr double tol = World::kTimeTolerance;
  // With a length of 0 the fmod() would divide by zero and the wrap loop would never end, so a
  // clip lasts at least 0.1 ms.
  double len = std::max<double>(clip.length, 1e-4);
  double now = time_ + double(dt) * speed;
  if (!std::isfinite(now) || now < 0) return;  // a speed of infinity or below 0 holds the clip where it is
  // A looping clip far behind (a huge speed) skips whole turns instead of firing each one.
  if (clip.loop && now >= len * 64) now = std::fmod(now, len) + len;

  // Events fire when the clip time passes them (a restart includes time 0).
  auto fire = [&](double from, double to, bool includeFrom) {
    // Events go out in list order, not by time. Without includeFrom the start is left out and the
    // end taken in, so an event on a frame's edge fires once: 0.9 to 1.0 sends one at 1.0, the
    // next frame does not.
    for (const AnimEvent& e : clip.events) {
      bool hit = includeFrom ? (e.time >= from - tol && e.time <= to + tol)
                             : (e.time > from + tol && e.time <= to + tol);
      if (!hit) continue;
      GameObject* target = e.hasTarget ? e.target.get() : &gameObject();
      if (!target) continue;
      if (!target->sendMessage(e.method, e.arg, false))
        Log::line("Animation event " + e.method + " has no receiver on " + target->name());
      // The clip's remaining events are dropped, and false makes advance() return before it
      // touches the state any further.
      if (!isActiveAndEnabled() || restart_) return false;  // the event changed this controller
    }
    return true;
  };

  if (!clip.loop) {
    // The end is pinned to len, so a 1 s clip stepped from 0.95 to 1.05 stops on its pose at 1.0.
    // Time and pose are set before the events, but finished_ only after them.
    bool done = now >= len - tol;
    double end = done ? len : now;
    time_ = end;
    apply(clip, float(end));
    if (!fire(prev, end, fresh)) return;
    if (done) finished_ = true;
    return;
  }
  // Looping: fire across each wrap.
  double from = prev;
  bool include = fresh;
  // Each wrap fires the rest of the old turn, then starts the next with time 0 included. With len
  // 1, going from 0.9 to 1.05 fires up to 1.0, then 0 to 0.05. max() covers a now just short of
  // len.
  while (now >= len - tol) {
    if (!fire(from, len, include)) return;
    now = std::max(0.0, now - len);
    from = 0;
    include = true;
  }
  time_ = now;
  apply(clip, float(now));
  if (!fire(from, now, include)) return;
}

namespace {
template <class V>
void readKeys(const json& v, std::vector<Key<V>>& out, LoadContext& ctx, const char* what) {
  if (!v.is_array()) return ctx.error(std::string(what) + ": expected a list of [time, value]");
  for (auto& k : v) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
      return ctx.error(std::string(what) + ": expected [time, value]");
    Key<V> key{k[0].get<float>(), {}};
    Codec<V>::read(k[1], key.value, ctx);
    out.push_back(key);
  }
  // sample() and the sprite steps rely on time order. The sort is stable so that keys at one time
  // keep the file's order.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void readClips(Animator& a, const json& v, LoadContext& ctx) {
  if (!v.is_object()) return ctx.error("expected an object of clips by state value");
  for (auto& [key, cj] : v.items()) {
    int state = 0;
    try {
      size_t used = 0;
      state = std::stoi(key, &used);
      // stoi() stops at the first character that does not fit, so "2x" would pass as 2 without
      // this check.
      if (used != key.size()) throw std::invalid_argument(key);
    } catch (...) {
      return ctx.error("clip key \"" + key + "\" is not an integer state value");
    }
    if (!cj.is_object()) return ctx.error("clip " + key + ": expected an object");
    AnimClip clip;
    for (auto& [f, fv] : cj.items()) {
      if (f == "length") {
        if (!fv.is_number() || fv.get<float>() < 0) return ctx.error("clip " + key + ": length must be a number >= 0");
        clip.length = fv.get<float>();
      } else if (f == "loop") {
        if (!fv.is_boolean()) return ctx.error("clip " + key + ": loop must be true or false");
        clip.loop = fv.get<bool>();
      } else if (f == "position") readKeys(fv, clip.position, ctx, "position");
      else if (f == "scale") readKeys(fv, clip.scale, ctx, "scale");
      else if (f == "rotation") readKeys(fv, clip.rotation, ctx, "rotation");
      else if (f == "color") readKeys(fv, clip.color, ctx, "color");
      else if (f == "fill") readKeys(fv, clip.fill, ctx, "fill");
      else if (f == "sprite") readKeys(fv, clip.sprite, ctx, "sprite");
      else if (f == "events") {
        if (!fv.is_array()) return ctx.error("clip " + key + ": events must be a list");
        for (auto& ev : fv) {
          if (!ev.is_object() || !ev.contains("time") || !ev["time"].is_number() || !ev.contains("method") ||
              !ev["method"].is_string())
            return ctx.error("clip " + key + ": an event needs a number \"time\" and a text \"method\"");
          AnimEvent e;
          e.time = ev["time"].get<float>();
          e.method = ev["method"].get<std::string>();
          for (auto& [ek, evv] : ev.items()) {
            if (ek == "time" || ek == "method") continue;
            if (ek == "arg") ctx.readArg(evv, e.arg);
            else if (ek == "target") {
              if (!evv.is_string()) return ctx.error("clip " + key + ": event target must be an object path");
              // Set before the target is bound, so one that never binds is skipped by fire()
              // instead of falling back to the clip's own object.
              e.hasTarget = true;
            } else return ctx.error("clip " + key + ": unknown event field \"" + ek + "\"");
          }
          clip.events.push_back(e);
        }
      } else {
        return ctx.error("clip " + key + ": unknown field \"" + f + "\"");
      }
    }
    a.clips[state] = std::move(clip);
  }
  // Event targets bind after the clips are in place (their addresses are stable now).
  for (auto& [key, cj] : v.items()) {
    int state = std::stoi(key);
    auto& clip = a.clips[state];
    if (!cj.contains("events")) continue;
    const json& evs = cj["events"];
    for (size_t i = 0; i < evs.size() && i < clip.events.size(); ++i) {
      if (!evs[i].contains("target")) continue;
      // The callback keeps this pointer, so the clip's events must not be added to or replaced
      // until the deferred reference has run.
      Ref<GameObject>* slot = &clip.events[i].target;
      ctx.deferRef(
          evs[i]["target"].get<std::string>(),
          [slot](GameObject* o) {
            *slot = Ref<GameObject>(o);
            return true;
          },
          "object");
    }
  }
}
}  // namespace

ENG_COMPONENT(Animator) {
  b.field("speed", &Animator::speed).custom("clips", readClips);
}

}  // namespace eng
