// Where things are drawn and where they take taps, as the hints and the answers to touches read them:
// a passive step's collider is off, so what the child sees is the drawn picture, not the collider.
#pragma once
#include <vector>

#include "platform/core/World.h"

namespace hints {

/// An axis-aligned rectangle in world units.
struct Box {
  eng::Vec2 min{}, max{};
  eng::Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
  eng::Vec2 half() const { return {(max.x - min.x) / 2, (max.y - min.y) / 2}; }
  void add(const Box& b);
};

/// The picture is on screen: its object active, the display enabled, a sprite set, not see-through.
bool drawn(const eng::SpriteRenderer& r);
/// The world bounds of the sprite as drawn now (pivot, flips, scale and turn of every parent).
Box pictureBox(const eng::SpriteRenderer& r);
/// Whether the drawn picture's rectangle covers the world point (exact for turned pictures).
bool covers(const eng::SpriteRenderer& r, eng::Vec2 p);
/// Every drawn picture of the object and its children.
std::vector<eng::SpriteRenderer*> drawnPictures(const eng::GameObject& o);

/// The world bounds and centre of a box or circle collider (its offset turned and scaled with it).
Box colliderBox(const eng::Collider2D& c);

/// The object carries a component of the game's own that may answer a press (anything but the
/// engine's parts, the hint and answer layer itself, and the few of the game's that never take one).
bool answersPresses(const eng::GameObject& o);

/// Any collider of the object is enabled.
bool live(const eng::GameObject& o);
/// Any collider of the object or of its children is enabled (and its object active).
bool liveBelow(const eng::GameObject& o);

/// A wrapper's rest transform, and the pose a bounce, a wiggle or a pulse gives it: scaled by `scale`
/// and turned by `turn` degrees about `pivot` (a point in the wrapper's parent's space), then moved by
/// `offset`. Wrappers are authored unturned; the children keep their own transforms.
struct Rest {
  eng::Vec3 position{}, scale{1, 1, 1}, euler{};
  static Rest of(const eng::GameObject& o) { return {o.localPosition(), o.localScale(), o.localEuler()}; }
  void restore(eng::GameObject& o) const;
};
struct Pose {
  eng::Vec2 scale{1, 1};
  float turn = 0;
  eng::Vec2 offset{};
};
void applyPose(eng::GameObject& wrapper, const Rest& rest, eng::Vec2 pivot, const Pose& pose);
/// A world point in the space of the object's parent (the space a wrapper's transform is in).
eng::Vec2 inParentSpace(const eng::GameObject& o, eng::Vec2 world);

/// 0 at 0, 1 at 1, with zero slope at both ends.
float smooth(float x);

}  // namespace hints
