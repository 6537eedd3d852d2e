/*
 * Turns component settings into behaviour and registers the components' members under string
 * names. Geometry tests, contacts and sound are passed on to services of the world, so those calls
 * need a component attached to an object. The camera maps both ways between window pixels (y down)
 * and world units (y up) through one viewport calculation. A particle burst fills its list when
 * enabled, then moves, ages and empties it on update.
 */
#include "platform/core/BuiltinComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace eng {

void SpriteRenderer::setMainTexture(TexturePtr tex) {
  if (!tex) return;
  // The new sprite spans the whole picture but takes over the old one's pivot and scale, so a swap
  // does not shift the object. Without an old sprite it is centred at 100 pixels per unit: a 200
  // pixel wide picture is 2 units wide.
  auto s = Sprite::create(tex, {0, 0, tex->width(), tex->height()}, sprite ? sprite->pivot : Vec2{0.5f, 0.5f},
                          sprite ? sprite->pixelsPerUnit : 100.0f);
  s->name = tex->name();
  sprite = s;
}

bool Collider2D::containsPoint(Vec2 p) const {
  if (!isActiveAndEnabled()) return false;
  PhysicsBackend* ph = world().physics();
  // With no physics backend the answer is false, here and in overlaps.
  return ph && ph->containsPoint(*this, p);
}

bool Collider2D::overlaps(const Collider2D& other) const {
  if (!isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
  PhysicsBackend* ph = world().physics();
  return ph && ph->overlaps(*this, other);
}

// Contacts hold raw collider pointers from step to step, so a collider that stops taking part has
// to be reported.
void Collider2D::onDisable() { world().dropContacts(*this); }

Camera::Viewport Camera::viewport(Vec2 screen) const {
  // Also keeps an empty window away from the divisions below.
  if (aspect <= 0 || screen.x <= 0 || screen.y <= 0) return {0, 0, screen.x, screen.y};
  float w = screen.x, h = screen.y;
  // Window wider than the view: full height, bars left and right. At aspect 5/3 a 1000 by 300
  // window gives a view 500 wide starting at x = 250.
  if (w / h > aspect) {
    float vw = h * aspect;
    return {(w - vw) / 2, 0, vw, h};
  }
  // Otherwise full width, bars above and below: a 500 by 500 window gives a view 300 high starting
  // at y = 100.
  float vh = w / aspect;
  return {0, (h - vh) / 2, w, vh};
}

Vec3 Camera::screenToWorld(Vec2 px, Vec2 screen) const {
  Viewport v = viewport(screen);
  float a = v.h > 0 ? v.w / v.h : 1;
  Vec3 c = attached() ? gameObject().worldPosition() : Vec3{};
  // u and t run from 0 to 1 across the viewport from its top left corner, and leave that range
  // over the bars. An empty viewport maps to the camera's centre.
  float u = v.w > 0 ? (px.x - v.x) / v.w : 0.5f;
  float t = v.h > 0 ? (px.y - v.y) / v.h : 0.5f;
  // The view is 2 * orthographicSize high. t is subtracted because pixel y grows downward: at size
  // 3 with the camera at the origin, the top edge (t = 0) is world y = 3.
  return {c.x + (u - 0.5f) * 2 * orthographicSize * a, c.y + (0.5f - t) * 2 * orthographicSize, 0};
}

Vec2 Camera::worldToScreen(Vec3 w, Vec2 screen) const {
  Viewport v = viewport(screen);
  float a = v.h > 0 ? v.w / v.h : 1;
  Vec3 c = attached() ? gameObject().worldPosition() : Vec3{};
  // Inverse of screenToWorld, so the two must change together. orthographicSize is a divisor here
  // and must not be 0.
  float u = (w.x - c.x) / (2 * orthographicSize * a) + 0.5f;
  float t = 0.5f - (w.y - c.y) / (2 * orthographicSize);
  return {v.x + u * v.w, v.y + t * v.h};
}

void AudioSource::play() { world().audio().play(*this, 0); }
void AudioSource::playDelayed(float s) { world().audio().play(*this, s); }
void AudioSource::stop() { world().audio().stop(*this); }
bool AudioSource::isPlaying() const { return world().audio().isPlaying(*this); }
void AudioSource::onCreate() {
  // On an object already active in the scene, addByType runs this before it returns, so a clip set
  // afterwards does not start by itself.
  if (playOnAwake && clip && enabled()) play();
}
void AudioSource::onDestroy() { world().audio().sourceRemoved(*this); }

void Canvas::place() {
  // The layer follows the main camera, at 100 layer pixels per world unit.
  if (Camera* c = world().mainCamera()) {
    Vec3 p = c->gameObject().worldPosition();
    gameObject().setWorldPosition({p.x, p.y, 0});
  }
  // This is a local scale, so the ratio of 100 pixels to a unit holds as long as no parent is
  // scaled.
  gameObject().setLocalScale({0.01f, 0.01f, 1});
}

Canvas* UIImage::canvas() const {
  // The search starts at the image's own object and goes up, so the nearest layer wins.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->get<Canvas>()) return c;
  return nullptr;
}

bool UIImage::contains(Vec2 p) const {
  // Comparing in local space takes the scale and rotation of the object and its parents into
  // account, so size can stay in layer pixels. Points on the edge count as inside.
  Vec2 l = gameObject().worldToLocal(p);
  return std::abs(l.x) <= size.x / 2 && std::abs(l.y) <= size.y / 2;
}

void UIButton::click() {
  // The target is looked up at each click, and interactable is not consulted here.
  GameObject* t = target.get();
  if (!t) {
    Log::line("Button " + gameObject().name() + " has no target for " + method);
    return;
  }
  t->sendMessage(method, argument, requireReceiver);
}

void ParticleBurst::onEnable() {
  // Every enable starts the burst afresh; all its particles are made here at once.
  particles_.clear();
  age_ = 0;
  Vec3 o = gameObject().worldPosition();
  for (int i = 0; i < count; ++i) {
    // Angles are spread evenly to both sides of direction: 90 with a spread of 60 gives 60 to 120
    // degrees.
    float ang = (direction + Random::range(-spread / 2, spread / 2)) * 3.14159265f / 180.0f;
    // Jitter larger than speed would otherwise turn some particles backwards.
    float sp = std::max(0.0f, speed + Random::range(-speedJitter, speedJitter));
    Particle p;
    // World coordinates, so particles already flying do not follow the object when it moves.
    p.pos = {o.x, o.y};
    p.vel = {std::cos(ang) * sp, std::sin(ang) * sp};
    p.age = 0;
    // lifetime is the upper bound: 0.8 gives lives from 0.56 to 0.8 seconds.
    p.life = lifetime * Random::range(0.7f, 1.0f);
    p.size = size * Random::range(0.6f, 1.2f);
    p.spin = Random::range(-180.0f, 180.0f);
    p.angle = Random::range(0.0f, 360.0f);
    particles_.push_back(p);
  }
}

void ParticleBurst::onUpdate() {
  float dt = unscaledTime ? world().unscaledDeltaTime() : world().deltaTime();
  age_ += dt;
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's move already includes its gravity.
    // Positive gravity pulls down.
    p.vel.y -= gravity * dt;
    p.pos = p.pos + p.vel * dt;
    p.angle += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Takes the whole object, not just this component. A burst with a count of 0 ends at its first
  // update.
  if (particles_.empty() && destroyWhenDone) world().destroy(&gameObject());
}

// These strings are the names by which members are looked up, so changing one breaks whatever
// refers to it. sortingOrder is registered here once and not repeated for the derived types.
ENG_COMPONENT(Renderer) { b.field("sortingOrder", &Renderer::sortingOrder); }
ENG_COMPONENT_BASE(SpriteRenderer, Renderer) {
  b.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}
ENG_COMPONENT_BASE(BoxCollider2D, Collider2D) { b.field("size", &BoxCollider2D::size); }
ENG_COMPONENT_BASE(CircleCollider2D, Collider2D) { b.field("radius", &CircleCollider2D::radius); }
ENG_COMPONENT(Collider2D) { b.field("offset", &Collider2D::offset); }
ENG_COMPONENT(Camera) {
  b.field("orthographicSize", &Camera::orthographicSize)
      .field("aspect", &Camera::aspect)
      .field("background", &Camera::background);
}
ENG_COMPONENT(AudioSource) {
  // Messages must use the registered spelling, "Play" and not "play".
  b.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop);
}
ENG_COMPONENT_BASE(Canvas, Renderer) { b.field("blockedByObjects", &Canvas::blockedByObjects); }
ENG_COMPONENT(UIImage) {
  b.field("sprite", &UIImage::sprite)
      .field("color", &UIImage::color)
      .field("size", &UIImage::size)
      .field("fill", &UIImage::fill)
      .field("raycastTarget", &UIImage::raycastTarget);
}
ENG_COMPONENT(UIButton) {
  b.field("target", &UIButton::target)
      .field("method", &UIButton::method)
      .field("argument", &UIButton::argument)
      .field("interactable", &UIButton::interactable)
      .method("Click", &UIButton::click);
}
ENG_COMPONENT_BASE(ParticleBurst, Renderer) {
  b.field("sprite", &ParticleBurst::sprite)
      .field("count", &ParticleBurst::count)
      .field("lifetime", &ParticleBurst::lifetime)
      .field("speed", &ParticleBurst::speed)
      .field("speedJitter", &ParticleBurst::speedJitter)
      .field("spread", &ParticleBurst::spread)
      .field("direction", &ParticleBurst::direction)
      .field("size", &ParticleBurst::size)
      .field("gravity", &ParticleBurst::gravity)
      .field("color", &ParticleBurst::color)
      .field("endColor", &ParticleBurst::endColor)
      .field("destroyWhenDone", &ParticleBurst::destroyWhenDone)
      .field("unscaledTime", &ParticleBurst::unscaledTime);
}

}  // namespace eng
