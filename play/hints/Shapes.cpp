#include "play/hints/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Animator.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/Physics.h"

namespace hints {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

eng::Vec2 turned(eng::Vec2 v, float deg) {
  const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The bounds of a rectangle [lo, hi] (in an object's unturned frame, world units) turned by `deg`
// about the origin and moved to `at`.
Box turnedRect(eng::Vec2 lo, eng::Vec2 hi, float deg, eng::Vec2 at) {
  Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (eng::Vec2 corner : {lo, hi, eng::Vec2{lo.x, hi.y}, eng::Vec2{hi.x, lo.y}}) {
    eng::Vec2 p = turned(corner, deg) + at;
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// The drawn rectangle around the object's position, before its turn, as the drawer lays it out: the
// size scaled by the world scale, the pivot mirrored by a flip or a negative scale.
void pictureRect(const eng::SpriteRenderer& r, eng::Vec2& lo, eng::Vec2& hi) {
  const eng::Sprite& s = *r.sprite;
  const eng::Vec2 sc = r.gameObject().worldScale();
  const float w = s.rect.w / s.pixelsPerUnit * std::abs(sc.x), h = s.rect.h / s.pixelsPerUnit * std::abs(sc.y);
  const bool fx = r.flipX != (sc.x < 0), fy = r.flipY != (sc.y < 0);
  const float px = fx ? 1 - s.pivot.x : s.pivot.x, py = fy ? 1 - s.pivot.y : s.pivot.y;
  lo = {-px * w, -py * h};
  hi = {(1 - px) * w, (1 - py) * h};
}

}  // namespace

void Box::add(const Box& b) {
  min = {std::min(min.x, b.min.x), std::min(min.y, b.min.y)};
  max = {std::max(max.x, b.max.x), std::max(max.y, b.max.y)};
}

bool drawn(const eng::SpriteRenderer& r) {
  return r.isActiveAndEnabled() && r.sprite && r.sprite->pixelsPerUnit > 0 && r.color.a > 0.02f;
}

Box pictureBox(const eng::SpriteRenderer& r) {
  eng::Vec2 lo, hi;
  pictureRect(r, lo, hi);
  const eng::GameObject& o = r.gameObject();
  return turnedRect(lo, hi, o.worldRotationZ(), o.worldPosition().xy());
}

bool covers(const eng::SpriteRenderer& r, eng::Vec2 p) {
  if (!drawn(r)) return false;
  eng::Vec2 lo, hi;
  pictureRect(r, lo, hi);
  const eng::GameObject& o = r.gameObject();
  const eng::Vec2 d = turned(p - o.worldPosition().xy(), -o.worldRotationZ());
  return d.x >= lo.x && d.x <= hi.x && d.y >= lo.y && d.y <= hi.y;
}

std::vector<eng::SpriteRenderer*> drawnPictures(const eng::GameObject& o) {
  std::vector<eng::SpriteRenderer*> out;
  std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& g) {
    if (!g.activeInScene() || g.pendingRemoval()) return;
    for (auto* r : g.getAll<eng::SpriteRenderer>())
      if (drawn(*r)) out.push_back(r);
    for (auto* c : g.children()) walk(*c);
  };
  walk(o);
  return out;
}

Box colliderBox(const eng::Collider2D& c) {
  // As the colliders test points: the physics' own world shape.
  const eng::phys::Aabb b = eng::phys::bounds(eng::phys::shapeOf(c));
  return {b.min, b.max};
}

bool answersPresses(const eng::GameObject& o) {
  // These never take a press: the help and the answers themselves, a step's activation (its object may
  // be a drop target that only comes alive later), a sound player and a layer helper.
  static const std::vector<std::string> kNoPress = {"StepHint",     "GhostHand",   "TouchAnswers",
                                                    "ActiveToPlay", "SoundEffect", "SortingLayer"};
  for (auto& c : o.components()) {
    const eng::Component* p = c.get();
    if (p->pendingRemoval()) continue;
    if (dynamic_cast<const eng::Renderer*>(p) || dynamic_cast<const eng::Collider2D*>(p) ||
        dynamic_cast<const eng::AudioSource*>(p) || dynamic_cast<const eng::Animator*>(p) ||
        dynamic_cast<const eng::Camera*>(p) || dynamic_cast<const eng::UIImage*>(p) ||
        dynamic_cast<const eng::UIButton*>(p))
      continue;
    const std::string& name = eng::typeNameOf(p->type());
    if (std::find(kNoPress.begin(), kNoPress.end(), name) == kNoPress.end()) return true;
  }
  return false;
}

bool live(const eng::GameObject& o) {
  for (auto* c : o.getAll<eng::Collider2D>())
    if (c->enabled()) return true;
  return false;
}

bool liveBelow(const eng::GameObject& o) {
  if (!o.activeInScene() || o.pendingRemoval()) return false;
  if (live(o)) return true;
  for (auto* c : o.children())
    if (liveBelow(*c)) return true;
  return false;
}

void Rest::restore(eng::GameObject& o) const {
  o.setLocalPosition(position);
  o.setLocalScale(scale);
  o.setLocalEuler(euler);
}

void applyPose(eng::GameObject& wrapper, const Rest& rest, eng::Vec2 pivot, const Pose& pose) {
  // A child point x goes to pivot + offset + turn(scale * (rest(x) - pivot)); for an unturned rest
  // that is one transform of the wrapper: scale and turn on top of the rest, and a position to match.
  const eng::Vec2 restPos = rest.position.xy();
  const eng::Vec2 rel = restPos - pivot;
  const eng::Vec2 moved = pivot + pose.offset + turned({rel.x * pose.scale.x, rel.y * pose.scale.y}, pose.turn);
  wrapper.setLocalPosition({moved.x, moved.y, rest.position.z});
  wrapper.setLocalScale({rest.scale.x * pose.scale.x, rest.scale.y * pose.scale.y, rest.scale.z});
  wrapper.setLocalEuler({rest.euler.x, rest.euler.y, rest.euler.z + pose.turn});
}

eng::Vec2 inParentSpace(const eng::GameObject& o, eng::Vec2 world) {
  return o.parent() ? o.parent()->worldToLocal(world) : world;
}

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

}  // namespace hints
