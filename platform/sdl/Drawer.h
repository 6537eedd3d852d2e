// Draws a world into an SDL renderer: the main camera's view with bars outside its aspect ratio,
// sprites, control layers, particles and text, in World::drawOrder().
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace eng {
class World;
class Camera;
class SpriteRenderer;
class Canvas;
class UIImage;
class ParticleBurst;
class TextRenderer;
}  // namespace eng

namespace eng::sdl {

class SceneDrawer {
 public:
  /// Does not own `renderer`; destroy the drawer before the renderer.
  explicit SceneDrawer(SDL_Renderer* renderer);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Clears the whole output to black, fills the camera's view with its background and draws the scene.
  void draw(World& world);

  /// The "Ad" mark, `height` pixels high, its top-left corner at (x, y) in screen pixels: over a
  /// picture marked with AdMark, and over the house ads (platform/ads/AdMarks.h).
  void drawAdMark(float x, float y, float height);

  /// The renderer's texture for `t`, kept in `t.backend`: uploaded whole the first time this drawer
  /// sees it, later only its pending rectangle. Null when the picture cannot be a texture.
  SDL_Texture* textureFor(Texture& t);

  struct Stats {
    uint64_t wholeUploads = 0;
    uint64_t rectUploads = 0;
    uint64_t pixelsUploaded = 0;
    uint64_t quads = 0;
  };
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

  /// The drawer's own bookkeeping of the textures it made (defined in Drawer.cpp).
  struct Registry;

 private:
  struct View {
    float vx = 0, vy = 0, vw = 0, vh = 0;  // viewport, pixels
    float k = 100;                         // pixels per world unit
    Vec2 centre;                           // camera position
    Vec2 toScreen(Vec2 w) const { return {vx + vw / 2 + (w.x - centre.x) * k, vy + vh / 2 - (w.y - centre.y) * k}; }
  };

  void drawSprite(const SpriteRenderer& s);
  void drawCanvas(Canvas& c);
  void drawImage(const UIImage& img);
  void drawParticles(const ParticleBurst& p);
  void drawText(const TextRenderer& t);
  /// One textured rectangle: `at` is where the pivot lands (pixels), angle in world degrees (counter-clockwise).
  /// `opaque`: the picture has no see-through pixel (drawn without blending when the colour is opaque too).
  void quad(SDL_Texture* tex, bool opaque, const SDL_Rect& src, Vec2 at, float w, float h, Vec2 pivot, float angle,
            bool flipX, bool flipY, Color color, float fill = 1);
  /// The source rectangle (top-down rows) of a sprite rectangle counted from the bottom edge.
  static void spriteSource(const Sprite& s, SDL_Rect& out);

  SDL_Renderer* r_;
  std::shared_ptr<Registry> registry_;
  SDL_Texture* white_ = nullptr;
  std::map<int, TexturePtr> marks_;  // the mark rasterised at each pixel height drawn
  int maxTextureW_ = 0, maxTextureH_ = 0;
  bool warnedTooLarge_ = false;
  bool software_ = false;
  bool lastOpaque_ = false;  // of the texture textureFor() returned last
  View view_;
  Stats stats_;
};

}  // namespace eng::sdl
