// The engine's own components: drawing, colliders, camera, audio source, screen layer, particles.
// They are data for the device layer (which draws, tests geometry and plays sound) plus the logic
// that needs no device.
#pragma once
#include <string>
#include <vector>

#include "platform/core/HitField.h"
#include "platform/core/Object.h"

namespace eng {

/// Anything drawn: an integer sorting order (higher on top; ties by order of creation).
class Renderer : public Component {
 public:
  HitField<int> sortingOrder{0};
};

/// Shows a sprite with a colour. Its enabled flag is its own on/off, apart from the object's.
class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  /// The object's main texture: the whole picture shown when no sprite rectangle is set.
  void setMainTexture(TexturePtr tex);
};

/// The tap and overlap shape. A disabled collider contains no point and overlaps nothing.
class Collider2D : public Component {
 public:
  HitField<Vec2> offset;
  /// Reads the current transform and enabled flag, also while the time scale is 0.
  bool containsPoint(Vec2 worldPoint) const;
  bool overlaps(const Collider2D& other) const;
  /// Disabled, deactivated or removed: its contacts end on both sides without an exit.
  void onDisable() override;
};

class BoxCollider2D : public Collider2D {
 public:
  HitField<Vec2> size{Vec2{1, 1}};
};

class CircleCollider2D : public Collider2D {
 public:
  HitField<float> radius{0.5f};
};

/// Orthographic camera. The object named "Main Camera" (or the first camera) is the main camera.
class Camera : public Component {
 public:
  /// Half the height of the view in world units.
  float orthographicSize = 3;
  /// Width over height that the view keeps on any window (bars outside it); 0 follows the window.
  float aspect = 5.0f / 3.0f;
  Color background{0.15f, 0.15f, 0.2f, 1};

  struct Viewport {
    float x, y, w, h;
  };
  /// The part of the screen (pixels, y down) the view occupies.
  Viewport viewport(Vec2 screenSize) const;
  Vec3 screenToWorld(Vec2 screenPx, Vec2 screenSize) const;
  Vec2 worldToScreen(Vec3 world, Vec2 screenSize) const;
};

/// A decoded sound: the device layer fills `backend`, core knows its length.
struct AudioClip {
  std::string name;
  std::string path;
  float length = 0;  // seconds
  std::shared_ptr<void> backend;
};

/// Plays one clip at a time on its own channel.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  /// From the beginning; a sound already playing on this source is replaced.
  void play();
  void playDelayed(float seconds);
  void stop();
  /// True until the clip ends or is stopped (a delayed play counts from its call).
  bool isPlaying() const;
  void onCreate() override;
  void onDestroy() override;
};

/// A screen-space control layer: its children are placed in layer pixels (1 world unit = 100 px)
/// around the main camera and drawn in the layer's sorting order against the scene's renderers.
class Canvas : public Renderer {
 public:
  /// When set, a tap on an enabled scene collider drawn at or above this layer does not reach its buttons.
  bool blockedByObjects = false;
  void onEnable() override { place(); }
  void onUpdate() override { place(); }

 private:
  void place();
};

/// A picture on a control layer: a rectangle of `size` layer pixels centred on the object.
class UIImage : public Component {
 public:
  SpritePtr sprite;
  Color color;
  Vec2 size{100, 100};
  /// Horizontal fill 0..1 (a loading bar).
  float fill = 1;
  /// Takes taps (so a panel can hold back taps from buttons below it).
  bool raycastTarget = true;
  Canvas* canvas() const;
  /// The rectangle in world units: centre and size.
  bool contains(Vec2 worldPoint) const;
};

/// A button of a control layer: calls a method by name, with an optional argument, on a target object.
class UIButton : public Component {
 public:
  Ref<GameObject> target;
  std::string method;
  Arg argument;
  bool interactable = true;
  /// A button's message requires a receiver (an error line when none has the method).
  bool requireReceiver = true;
  void click();
};

/// A burst of small sprites with lifetime, speed, spread and colour; removes its object when it ends.
class ParticleBurst : public Renderer {
 public:
  SpritePtr sprite;
  int count = 12;
  float lifetime = 0.8f;
  float speed = 2;
  float speedJitter = 0.5f;
  /// Spread of directions in degrees around `direction` (360 = all around).
  float spread = 360;
  float direction = 90;
  float size = 0.25f;
  float gravity = 0;
  Color color{1, 1, 0.6f, 1};
  Color endColor{1, 1, 1, 0};
  bool destroyWhenDone = true;
  /// Runs on unscaled time, so a sparkle still plays while the game is paused.
  bool unscaledTime = true;

  struct Particle {
    Vec2 pos, vel;
    float age, life, size, spin, angle;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  float age() const { return age_; }

  void onEnable() override;
  void onUpdate() override;

 private:
  std::vector<Particle> particles_;
  float age_ = 0;
};

}  // namespace eng
