// The layout check: what a child sees, read from the world's own state once a frame (pictures' world
// places and pixels, drawing order, colliders) against the marks the scene generators write into each
// object's "layout" field (docs/scene-format.md).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/BuiltinComponents.h"
#include "platform/core/World.h"

namespace layout {

/// One thing wrong in one frame. `objects` names what is involved (paths), so that the same fault
/// seen over many frames can be told apart from another.
struct Fault {
  std::string rule;
  std::string objects;
  std::string text;
};

inline std::string quoted(const eng::GameObject& o) { return "\"" + o.path() + "\""; }

inline std::string percent(float f) { return std::to_string(static_cast<int>(std::lround(f * 100))) + " %"; }

/// A drawn picture as the drawer places it: a rectangle of a texture around its pivot, scaled, turned
/// and moved by its object's world transform.
struct Picture {
  const eng::GameObject* object = nullptr;
  const eng::Texture* texture = nullptr;  // none: a plain rectangle of its colour
  eng::IntRect rect;
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 size;   // before scaling, in world units (or layer pixels for a control layer's picture)
  eng::Vec2 scale;  // signed: a flip mirrors like a negative scale
  eng::Vec2 at;
  float turn = 0;  // degrees, counter-clockwise
  float alpha = 1;
  double depth = 0;  // place in the drawing order: higher is drawn later, on top

  /// The picture's own point (u, v in 0..1 of its rectangle) in the world.
  eng::Vec2 toWorld(float u, float v) const {
    float lx = (u - pivot.x) * size.x * scale.x, ly = (v - pivot.y) * size.y * scale.y;
    float c = std::cos(turn * kRad), s = std::sin(turn * kRad);
    return {at.x + lx * c - ly * s, at.y + lx * s + ly * c};
  }
  /// Opacity 0..255 at a world point (0 outside the picture).
  int alphaAt(eng::Vec2 p) const {
    float dx = p.x - at.x, dy = p.y - at.y;
    float c = std::cos(turn * kRad), s = std::sin(turn * kRad);
    float lx = dx * c + dy * s, ly = -dx * s + dy * c;
    float u = lx / (size.x * scale.x) + pivot.x, v = ly / (size.y * scale.y) + pivot.y;
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return 0;
    return alphaAtUV(u, v);
  }
  int alphaAtUV(float u, float v) const {
    if (!texture) return static_cast<int>(alpha * 255);
    int x = rect.x + std::min(rect.w - 1, static_cast<int>(u * rect.w));
    int y = rect.y + std::min(rect.h - 1, static_cast<int>(v * rect.h));
    return static_cast<int>(texture->pixel(x, y).a * alpha);
  }
  static constexpr float kRad = 3.14159265f / 180;
};

/// Axis-aligned box in world units.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

class LayoutCheck {
 public:
  /// Pixels at least this opaque count as the picture (0..255).
  static constexpr int kOpaque = 128;
  /// How much of a watched picture may lie under a HUD button or a cover.
  static constexpr float kHiddenTolerance = 0.10f;
  /// How far a watched picture may reach past the edge of the view (world units).
  static constexpr float kEdgeTolerance = 0.02f;
  /// A picture fainter or smaller than this is not shown.
  static constexpr float kFaint = 0.25f, kTiny = 0.05f;
  /// Frames a cover must have stood still, untouched, to be at rest (a tool just let go of is about to
  /// fly home).
  static constexpr int kRestFrames = 10;

  explicit LayoutCheck(eng::World& w) : w_(w) {}

  /// The world as it stands after a step: this frame's faults.
  std::vector<Fault> frame() {
    std::vector<Fault> out;
    depths();
    std::vector<Picture> shown;
    w_.forEachObject([&](eng::GameObject& o) {
      if (o.layout().empty() || !o.activeInScene() || o.pendingRemoval()) return;
      Picture p;
      if (picture(o, p)) shown.push_back(p);
    });
    view_ = view();
    modals(shown);
    for (const Picture& p : shown)
      if (watched(*p.object)) onScreen(p, out);
    hidden(shown, out);
    copies(shown, out);
    modalTaps(out);
    rememberPlaces(shown);
    return out;
  }

  /// Objects under the absolute-scale rules (their components set scales of 1) that are authored
  /// at another scale, as the scene was loaded.
  static std::vector<Fault> authoredScales(const eng::World& w) {
    std::vector<Fault> out;
    w.forEachObject([&](eng::GameObject& o) {
      std::string kinds = absoluteScaleKinds(o);
      eng::Vec3 s = o.localScale();
      if (kinds.empty() || (s.x == 1 && s.y == 1 && s.z == 1)) return;
      char buf[96];
      std::snprintf(buf, sizeof buf, "authored at scale (%g, %g, %g)", s.x, s.y, s.z);
      out.push_back({"authored scale", o.path(),
                     quoted(o) + " carries " + kinds + " but is " + buf + " (size it through its art)"});
    });
    return out;
  }

  /// The components whose rules set the object's scale to absolute values, by name.
  static std::string absoluteScaleKinds(const eng::GameObject& o) {
    std::string kinds;
    for (const char* t : {"TweenPress", "TweenPress2", "ButtonControl", "SoundSetting"})
      if (o.getByType(t)) kinds += (kinds.empty() ? "" : ", ") + std::string(t);
    return kinds;
  }

 private:
  /// A watched object is on screen and not hidden: always, or, for a tool or target, while its
  /// collider takes taps, while it is held and while it moves (a tool flying home or to its place). A
  /// finished stage sliding away for good (its group's TweenManager moving it) is not watched, and
  /// neither is a tool under a shown modal layer (the modal layer is what the child sees then).
  bool watched(const eng::GameObject& o) const {
    const auto& m = o.layout();
    if (leaving(o)) return false;
    if (m.has(eng::LayoutMarks::Watch)) return true;
    if (!m.has(eng::LayoutMarks::Live) || underModal(o)) return false;
    return live(o) || held(o) || moving(o);
  }
  bool leaving(const eng::GameObject& o) const {
    for (const eng::GameObject* p = &o; p; p = p->parent())
      if (p->getByType("TweenManager") && w_.tweenCount(p) > 0) return true;
    return false;
  }
  bool underModal(const eng::GameObject& o) const {
    auto it = depthOf_.find(o.creationSeq());
    if (it == depthOf_.end()) return false;
    for (auto& [m, floor] : modalFloors_)
      if (!within(o, *m) && it->second < floor) return true;
    return false;
  }
  bool held(const eng::GameObject& o) const {
    const eng::GameObject* pressed = w_.pressedObject();
    return pressed && within(*pressed, o);
  }
  bool moving(const eng::GameObject& o) const {
    auto it = places_.find(o.creationSeq());
    return it != places_.end() && moved(it->second.at, o.worldPosition());
  }
  static bool moved(eng::Vec3 a, eng::Vec3 b) { return std::abs(a.x - b.x) >= 1e-4f || std::abs(a.y - b.y) >= 1e-4f; }
  static bool live(const eng::GameObject& o) {
    for (auto* c : o.getAll<eng::Collider2D>())
      if (c->isActiveAndEnabled()) return true;
    return false;
  }

  void depths() {
    depth_.clear();
    auto order = w_.drawOrder();
    for (size_t i = 0; i < order.size(); ++i) depth_[order[i]] = static_cast<double>(i);
  }

  /// The object's picture as drawn this frame; false when nothing of it is shown.
  bool picture(const eng::GameObject& o, Picture& p) const {
    p.object = &o;
    eng::Vec2 ws = o.worldScale();
    if (auto* sr = o.get<eng::SpriteRenderer>()) {
      const eng::Sprite* s = sr->sprite.get();
      if (!sr->isActiveAndEnabled() || !s || !s->texture || s->pixelsPerUnit <= 0) return false;
      p.texture = s->texture.get();
      p.rect = s->rect;
      p.pivot = s->pivot;
      p.size = s->size();
      p.scale = {ws.x * (sr->flipX ? -1.0f : 1.0f), ws.y * (sr->flipY ? -1.0f : 1.0f)};
      p.alpha = sr->color.a;
      auto it = depth_.find(sr);
      p.depth = it == depth_.end() ? 0 : it->second;
    } else if (auto* img = o.get<eng::UIImage>()) {
      eng::Canvas* cv = img->canvas();
      if (!img->isActiveAndEnabled() || !cv || !cv->isActiveAndEnabled()) return false;
      if (img->sprite && img->sprite->texture) {
        p.texture = img->sprite->texture.get();
        p.rect = img->sprite->rect;
      }
      p.size = img->size;
      p.scale = ws;
      p.alpha = img->color.a;
      auto it = depth_.find(cv);
      // Within its layer, later objects draw on top.
      p.depth = (it == depth_.end() ? 0 : it->second) + 0.5 - 0.4 / static_cast<double>(o.creationSeq() + 1);
    } else {
      return false;
    }
    eng::Vec3 at = o.worldPosition();
    p.at = {at.x, at.y};
    p.turn = o.worldRotationZ();
    return p.alpha >= kFaint && std::abs(p.scale.x) >= kTiny && std::abs(p.scale.y) >= kTiny;
  }

  /// The opaque part of a picture, in its own 0..1 coordinates; false when nothing of it is opaque.
  bool opaqueUV(const Picture& p, Box& uv) {
    if (!p.texture) {
      uv = {0, 0, 1, 1};
      return p.alpha * 255 >= kOpaque;
    }
    auto key = std::make_tuple(p.texture, p.texture->version(), p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    auto it = opaque_.find(key);
    if (it == opaque_.end()) {
      Box b{1, 1, 0, 0};
      bool any = false;
      for (int y = 0; y < p.rect.h; ++y)
        for (int x = 0; x < p.rect.w; ++x)
          if (p.texture->pixel(p.rect.x + x, p.rect.y + y).a >= kOpaque) {
            any = true;
            b.x0 = std::min(b.x0, float(x) / p.rect.w);
            b.y0 = std::min(b.y0, float(y) / p.rect.h);
            b.x1 = std::max(b.x1, float(x + 1) / p.rect.w);
            b.y1 = std::max(b.y1, float(y + 1) / p.rect.h);
          }
      it = opaque_.emplace(key, std::make_pair(any, b)).first;
    }
    uv = it->second.second;
    return it->second.first && p.alpha * 255 >= kOpaque;
  }

  /// World box of the opaque part; false when nothing of it is opaque.
  bool opaqueBox(const Picture& p, Box& box) {
    Box uv;
    if (!opaqueUV(p, uv)) return false;
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (auto [u, v] : {std::pair{uv.x0, uv.y0}, {uv.x1, uv.y0}, {uv.x0, uv.y1}, {uv.x1, uv.y1}}) {
      eng::Vec2 q = p.toWorld(u, v);
      box = {std::min(box.x0, q.x), std::min(box.y0, q.y), std::max(box.x1, q.x), std::max(box.y1, q.y)};
    }
    return true;
  }

  Box view() const {
    eng::Camera* cam = w_.mainCamera();
    if (!cam) return {-5, -3, 5, 3};
    eng::Vec3 c = cam->gameObject().worldPosition();
    float h = cam->orthographicSize, wd = h * (cam->aspect > 0 ? cam->aspect : 5.0f / 3.0f);
    return {c.x - wd, c.y - h, c.x + wd, c.y + h};
  }

  // ---- rule: wholly on screen while shown ----
  void onScreen(const Picture& p, std::vector<Fault>& out) {
    Box b;
    if (!opaqueBox(p, b)) return;
    const float t = kEdgeTolerance;
    float past = std::max({view_.x0 - b.x0, view_.y0 - b.y0, b.x1 - view_.x1, b.y1 - view_.y1});
    if (past <= t) return;
    const char* side = b.y1 - view_.y1 >= past - 1e-6f   ? "top"
                       : view_.y0 - b.y0 >= past - 1e-6f ? "bottom"
                       : view_.x0 - b.x0 >= past - 1e-6f ? "left"
                                                         : "right";
    char buf[160];
    std::snprintf(buf, sizeof buf, " reaches %.2f past the %s edge of the view (its picture spans %.2f..%.2f x %.2f..%.2f)",
                  past, side, b.x0, b.x1, b.y0, b.y1);
    out.push_back({"off screen", p.object->path(), quoted(*p.object) + buf});
  }

  // ---- rule: never hidden under a HUD button or a cover drawn above it ----
  void hidden(const std::vector<Picture>& shown, std::vector<Fault>& out) {
    for (const Picture& wp : shown) {
      if (!watched(*wp.object)) continue;
      Box wb, wuv;
      if (!opaqueBox(wp, wb) || !opaqueUV(wp, wuv)) continue;
      for (const Picture& cp : shown) {
        const eng::GameObject& c = *cp.object;
        bool hud = c.layout().has(eng::LayoutMarks::Hud);
        if (!hud && !(c.layout().has(eng::LayoutMarks::Cover) && resting(c))) continue;
        if (&c == wp.object || cp.depth <= wp.depth || related(c, *wp.object)) continue;
        Box cb;
        if (!opaqueBox(cp, cb) || !cb.overlaps(wb)) continue;
        float f = coveredFraction(wp, wuv, cp);
        if (f <= kHiddenTolerance) continue;
        out.push_back({"hidden", wp.object->path() + " < " + c.path(),
                       quoted(*wp.object) + " is " + percent(f) + " hidden under " +
                           (hud ? "the HUD button " : "") + quoted(c)});
      }
    }
  }

  /// Share of the watched picture's opaque pixels that lie under the other's opaque pixels.
  static float coveredFraction(const Picture& wp, const Box& uv, const Picture& cp) {
    constexpr int n = 16;
    int mine = 0, under = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        float u = uv.x0 + (uv.x1 - uv.x0) * (i + 0.5f) / n, v = uv.y0 + (uv.y1 - uv.y0) * (j + 0.5f) / n;
        if (wp.alphaAtUV(u, v) < kOpaque) continue;
        ++mine;
        if (cp.alphaAt(wp.toWorld(u, v)) >= kOpaque) ++under;
      }
    return mine ? float(under) / mine : 0;
  }

  /// One of the two holds the other (a button and its own picture, a puppy and its hat).
  static bool related(const eng::GameObject& a, const eng::GameObject& b) {
    return &a != &b && (within(a, b) || within(b, a));
  }

  /// Neither held by the finger nor moved for a few frames.
  bool resting(const eng::GameObject& o) const {
    auto it = places_.find(o.creationSeq());
    return !held(o) && it != places_.end() && !moved(it->second.at, o.worldPosition()) &&
           it->second.quiet + 1 >= kRestFrames;
  }
  void rememberPlaces(const std::vector<Picture>& shown) {
    std::map<uint64_t, Place> now;
    for (const Picture& p : shown) {
      eng::Vec3 at = p.object->worldPosition();
      auto it = places_.find(p.object->creationSeq());
      bool quiet = it != places_.end() && !moved(it->second.at, at) && !held(*p.object);
      now[p.object->creationSeq()] = {at, quiet ? it->second.quiet + 1 : 0};
    }
    places_ = std::move(now);
  }

  // ---- rule: one copy of a character on screen at a time ----
  void copies(const std::vector<Picture>& shown, std::vector<Fault>& out) {
    std::map<std::string, std::vector<const eng::GameObject*>> seen;
    for (const Picture& p : shown) {
      const auto& m = p.object->layout();
      Box b;
      if (m.character.empty() || m.copies || !opaqueBox(p, b) || !b.overlaps(view_)) continue;
      seen[m.character].push_back(p.object);
    }
    for (auto& [who, objects] : seen) {
      if (objects.size() < 2) continue;
      std::string names, text;
      for (auto* o : objects) {
        names += (names.empty() ? "" : " + ") + o->path();
        text += (text.empty() ? "" : " and ") + quoted(*o);
      }
      out.push_back({"two copies", names, std::to_string(objects.size()) + " copies of the " + who +
                                              " on screen at once: " + text});
    }
  }

  /// The shown modal layers and the lowest sorting order each draws at; where the shown pictures lie in
  /// the drawing order.
  void modals(const std::vector<Picture>& shown) {
    modalFloors_.clear();
    w_.forEachObject([&](eng::GameObject& o) {
      int floor = 0;
      if (o.layout().has(eng::LayoutMarks::Modal) && o.activeInScene() && !o.pendingRemoval() && lowestOrder(o, floor))
        modalFloors_.push_back({&o, floor});
    });
    depthOf_.clear();
    for (const Picture& p : shown) depthOf_[p.object->creationSeq()] = sceneOrder(*p.object);
  }

  // ---- rule: nothing under a shown modal layer takes a tap ----
  void modalTaps(std::vector<Fault>& out) {
    for (auto& [m, floor] : modalFloors_) {
      std::set<std::string> reported;
      const float step = 0.25f;
      for (float y = view_.y0 + step / 2; y < view_.y1; y += step)
        for (float x = view_.x0 + step / 2; x < view_.x1; x += step) {
          eng::GameObject* hit = w_.frontmostAt({x, y});
          const eng::GameObject* taker = nullptr;
          if (hit && !within(*hit, *m) && sceneOrder(*hit) < floor) taker = hit;
          if (!taker)
            if (eng::UIButton* b = w_.buttonAt({x, y}, hit)) {
              eng::Canvas* cv = b->gameObject().get<eng::UIImage>() ? b->gameObject().get<eng::UIImage>()->canvas() : nullptr;
              if (!within(b->gameObject(), *m) && (!cv || cv->sortingOrder < floor)) taker = &b->gameObject();
            }
          if (!taker || !reported.insert(taker->path()).second) continue;
          char buf[64];
          std::snprintf(buf, sizeof buf, " takes a tap at (%.2f, %.2f) under the modal layer ", x, y);
          out.push_back({"tap under modal", taker->path() + " < " + m->path(), quoted(*taker) + buf + quoted(*m)});
        }
    }
  }
  static bool within(const eng::GameObject& o, const eng::GameObject& root) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
      if (p == &root) return true;
    return false;
  }
  /// The sorting order a press compares (its renderer's, a control layer not counting; 0 without one).
  static int sceneOrder(const eng::GameObject& o) {
    for (auto& c : o.components())
      if (auto* r = dynamic_cast<eng::Renderer*>(c.get()); r && !dynamic_cast<eng::Canvas*>(r)) return r->sortingOrder;
    return 0;
  }
  /// The lowest sorting order the modal layer draws at; false when it draws nothing.
  static bool lowestOrder(const eng::GameObject& m, int& floor) {
    bool any = false;
    std::vector<const eng::GameObject*> stack{&m};
    while (!stack.empty()) {
      const eng::GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInScene()) continue;
      for (auto* r : o->getAll<eng::Renderer>())
        if (r->isActiveAndEnabled()) {
          floor = any ? std::min<int>(floor, r->sortingOrder) : int(r->sortingOrder);
          any = true;
        }
      for (auto* c : o->children()) stack.push_back(c);
    }
    return any;
  }

  eng::World& w_;
  Box view_;
  std::map<const eng::Renderer*, double> depth_;
  std::map<std::tuple<const eng::Texture*, uint64_t, int, int, int, int>, std::pair<bool, Box>> opaque_;
  struct Place {
    eng::Vec3 at;
    int quiet = 0;  // frames it has neither moved nor been held
  };
  std::map<uint64_t, Place> places_;
  std::vector<std::pair<const eng::GameObject*, int>> modalFloors_;
  std::map<uint64_t, int> depthOf_;  // sorting order of each shown picture's object
};

}  // namespace layout
