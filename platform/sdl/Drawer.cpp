#include "platform/sdl/Drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/AdMark.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/sdl/AdMarkArt.h"
#include "platform/sdl/Images.h"

namespace eng::sdl {

static_assert(sizeof(Rgba8) == 4, "texture pixels are uploaded as raw RGBA bytes");
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ABGR8888 reads RGBA bytes on little-endian machines only");

// The textures this drawer made. A texture outliving the drawer (and so maybe its renderer) must not
// touch SDL any more: the drawer frees them all when it goes.
struct SceneDrawer::Registry {
  // Addresses of the GpuTexture objects whose SDL textures still need freeing. An entry goes in
  // when textureFor() makes one and comes out when that object dies.
  std::unordered_set<const void*> live;
};

namespace {

// Held by the picture through its backend pointer. The weak owner can be locked only while the
// drawer's registry exists, so an object that dies later leaves SDL alone.
struct GpuTexture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  bool opaque = false;  // no pixel lets the background through: drawn without blending
  std::weak_ptr<SceneDrawer::Registry> owner;
  ~GpuTexture() {
    if (auto reg = owner.lock()) {
      reg->live.erase(this);
      if (tex) SDL_DestroyTexture(tex);
    }
  }
};

// x1 and y1 are exclusive, and the caller clips the rectangle to the picture first. An empty
// rectangle counts as opaque.
bool opaqueRect(const Texture& t, int x0, int y0, int x1, int y1) {
  const Rgba8* px = t.data().data();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (px[static_cast<size_t>(y) * t.width() + x].a != 255) return false;
  return true;
}

// Clamped before the cast, so a colour above 1 stays at 255 instead of wrapping; 0.5 gives 127.5,
// rounded to 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color lerpColor(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : r_(renderer), registry_(std::make_shared<Registry>()) {
  SDL_RendererInfo info{};
  if (r_ && SDL_GetRendererInfo(r_, &info) == 0) {
    maxTextureW_ = info.max_texture_width;
    maxTextureH_ = info.max_texture_height;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  if (r_) {
    // One white pixel, stretched and tinted by the colour mod, lets images and particles without a
    // picture use quad() like the rest.
    white_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
      const Uint32 px = 0xffffffffu;
      SDL_UpdateTexture(white_, nullptr, &px, 4);
      SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
  }
}

SceneDrawer::~SceneDrawer() {
  // The objects belong to their pictures and may live on, so only the SDL texture is destroyed
  // here and the pointer nulled.
  for (const void* p : registry_->live) {
    auto* g = static_cast<GpuTexture*>(const_cast<void*>(p));
    if (g->tex) SDL_DestroyTexture(g->tex);
    g->tex = nullptr;
  }
  registry_->live.clear();
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SceneDrawer::textureFor(Texture& t) {
  const int w = t.width(), h = t.height();
  void* raw = t.backend.get();
  // The backend may come from another drawer, so its address is looked up before the cast. An
  // unknown one counts as never uploaded.
  GpuTexture* g = raw && registry_->live.count(raw) ? static_cast<GpuTexture*>(raw) : nullptr;
  if (g && g->tex && g->w == w && g->h == h) {
    IntRect p = t.pendingUpload();
    int x0 = std::max(0, p.x), y0 = std::max(0, p.y);
    int x1 = std::min(w, p.x + p.w), y1 = std::min(h, p.y + p.h);
    if (!p.empty() && x1 > x0 && y1 > y0) {
      SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
      // The source is the full picture, so the pitch is a whole row even for a narrow rectangle.
      // With w 256, x0 10 and y0 3, the first pixel is 3 * 256 + 10 = 778 and the pitch 1024
      // bytes.
      const Rgba8* first = t.data().data() + static_cast<size_t>(y0) * w + x0;
      SDL_UpdateTexture(g->tex, &rect, first, w * 4);
      // Once a pixel lets the background through, blending stays on for good.
      if (g->opaque) g->opaque = opaqueRect(t, x0, y0, x1, y1);
      ++stats_.rectUploads;
      stats_.pixelsUploaded += static_cast<uint64_t>(rect.w) * rect.h;
    }
    t.clearPendingUpload();
    lastOpaque_ = g->opaque;
    return g->tex;
  }

  if (!r_ || w <= 0 || h <= 0 || t.data().size() < static_cast<size_t>(w) * h) return nullptr;
  if ((maxTextureW_ > 0 && w > maxTextureW_) || (maxTextureH_ > 0 && h > maxTextureH_)) {
    if (!warnedTooLarge_) {
      Log::line("Drawing: picture " + t.name() + " (" + std::to_string(w) + "x" + std::to_string(h) +
                ") is larger than the renderer takes");
      warnedTooLarge_ = true;
    }
    return nullptr;
  }
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Smooth scaling costs the software renderer (headless runs) several times over; a GPU does it for free.
  SDL_SetTextureScaleMode(tex, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_UpdateTexture(tex, nullptr, t.data().data(), w * 4);
  auto gp = std::make_shared<GpuTexture>();
  gp->tex = tex;
  gp->w = w;
  gp->h = h;
  // Has to run before dropPixels() below, as it reads the pixels.
  gp->opaque = opaqueRect(t, 0, 0, w, h);
  gp->owner = registry_;
  registry_->live.insert(gp.get());
  // Replacing a backend of the wrong size releases the old object, which frees its own SDL texture
  // once nobody else holds it.
  t.backend = gp;
  t.clearPendingUpload();
  t.dropPixels();  // an asset picture is read again from its file if anything asks for its pixels
  lastOpaque_ = gp->opaque;
  ++stats_.wholeUploads;
  stats_.pixelsUploaded += static_cast<uint64_t>(w) * h;
  return tex;
}

void SceneDrawer::spriteSource(const Sprite& s, SDL_Rect& out) {
  const int th = s.texture ? s.texture->height() : 0;
  // In a picture 256 high, a rectangle with y 16 and height 64 starts at row 256 - 16 - 64 = 176
  // from the top.
  out = {s.rect.x, th - s.rect.y - s.rect.h, s.rect.w, s.rect.h};
}

void SceneDrawer::draw(World& world) {
  if (!r_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  Vec2 screen{static_cast<float>(ow), static_cast<float>(oh)};

  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);

  Camera fallback;
  const Camera* cam = world.mainCamera();
  if (!cam) cam = &fallback;
  Camera::Viewport vp = cam->viewport(screen);
  view_.vx = vp.x;
  view_.vy = vp.y;
  view_.vw = vp.w;
  view_.vh = vp.h;
  view_.k = cam->orthographicSize > 0 ? vp.h / (2 * cam->orthographicSize) : 100;
  Vec3 c = cam->attached() ? cam->gameObject().worldPosition() : Vec3{};
  view_.centre = {c.x, c.y};

  SDL_Rect clip{static_cast<int>(std::floor(vp.x)), static_cast<int>(std::floor(vp.y)),
                static_cast<int>(std::ceil(vp.x + vp.w)) - static_cast<int>(std::floor(vp.x)),
                static_cast<int>(std::ceil(vp.y + vp.h)) - static_cast<int>(std::floor(vp.y))};
  Color bg = cam->background;
  SDL_SetRenderDrawColor(r_, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
  SDL_RenderFillRect(r_, &clip);
  SDL_RenderSetClipRect(r_, &clip);

  for (Renderer* r : world.drawOrder()) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(r))
      drawSprite(*s);
    else if (auto* cv = dynamic_cast<Canvas*>(r))
      drawCanvas(*cv);
    else if (auto* p = dynamic_cast<ParticleBurst*>(r))
      drawParticles(*p);
    else if (auto* t = dynamic_cast<TextRenderer*>(r))
      drawText(*t);
  }
  SDL_RenderSetClipRect(r_, nullptr);
}

void SceneDrawer::quad(SDL_Texture* tex, bool opaque, const SDL_Rect& src, Vec2 at, float w, float h, Vec2 pivot,
                       float angle, bool flipX, bool flipY, Color color, float fill) {
  // Written as !(w > 0) so that NaN is turned away too. A null texture also ends here, which
  // drawImage() and drawParticles() rely on.
  if (!tex || !(w > 0) || !(h > 0) || src.w <= 0 || src.h <= 0 || !(fill > 0)) return;
  // Off the view entirely (whatever the turn): skip it.
  float reach = std::hypot(w, h);
  // With the pivot inside the picture, no corner is farther from it than the diagonal: a 30 by 40
  // quad reaches at most 50 pixels.
  if (at.x + reach < view_.vx || at.x - reach > view_.vx + view_.vw || at.y + reach < view_.vy ||
      at.y - reach > view_.vy + view_.vh)
    return;
  // The pivot counts from the bottom-left of the picture; a flip mirrors it with the picture.
  float cx = (flipX ? 1 - pivot.x : pivot.x) * w;
  // Measured from the top edge, hence the 1 - y for the unflipped case: pivot 0.25 at height 40
  // lies 30 down, or 10 when flipped.
  float cy = (flipY ? pivot.y : 1 - pivot.y) * h;
  SDL_Rect s = src;
  fill = std::min(fill, 1.0f);
  // Source and target shrink together, so the picture is cut, not squeezed: fill 0.25 of 64 texels
  // shows 16. The turning centre still comes from the full width.
  if (fill < 1) s.w = std::max(1, static_cast<int>(std::lround(src.w * fill)));
  SDL_FRect dst{at.x - cx, at.y - cy, w * fill, h};
  SDL_FPoint centre{cx, cy};
  Uint8 alpha = toByte(color.a);
  // Colour, alpha and blend mode stick to the texture, which other quads may share, so they are
  // set anew for each one.
  SDL_SetTextureColorMod(tex, toByte(color.r), toByte(color.g), toByte(color.b));
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureBlendMode(tex, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Screen y points down, so a counter-clockwise world turn is a negative angle for SDL.
  SDL_RenderCopyExF(r_, tex, &s, &dst, -static_cast<double>(angle), &centre, static_cast<SDL_RendererFlip>(flip));
  ++stats_.quads;
}

void SceneDrawer::drawSprite(const SpriteRenderer& sr) {
  const Sprite* s = sr.sprite.get();
  if (!s || !s->texture || s->pixelsPerUnit <= 0) return;
  SDL_Texture* tex = textureFor(*s->texture);
  if (!tex) return;
  bool opaque = lastOpaque_;
  const GameObject& o = sr.gameObject();
  Vec3 p = o.worldPosition();
  Vec2 sc = o.worldScale();
  SDL_Rect src;
  spriteSource(*s, src);
  Vec2 size = s->size();
  const AdMark* mark = o.get<AdMark>();
  if (mark && !mark->isActiveAndEnabled()) mark = nullptr;
  if (mark) size = mark->drawnSize(size);
  float w = size.x * std::abs(sc.x) * view_.k;
  float h = size.y * std::abs(sc.y) * view_.k;
  // A negative scale mirrors like a flip.
  bool fx = sr.flipX != (sc.x < 0), fy = sr.flipY != (sc.y < 0);
  Vec2 at = view_.toScreen(p.xy());
  quad(tex, opaque, src, at, w, h, s->pivot, o.worldRotationZ(), fx, fy, sr.color);
  if (mark) {
    // Over the picture's top-left corner, a little inside it (ads are not turned).
    float mh = std::min(mark->height * view_.k, h / 2);
    float inset = mh * 0.15f;
    drawAdMark(at.x - s->pivot.x * w + inset, at.y - (1 - s->pivot.y) * h + inset, mh);
  }
}

void SceneDrawer::drawAdMark(float x, float y, float height) {
  int px = static_cast<int>(std::lround(height));
  if (px < 4) return;
  TexturePtr& art = marks_[px];
  if (!art) {
    if (marks_.size() > 8) {  // a resized window: start over rather than keep every size
      marks_.clear();
      return drawAdMark(x, y, height);
    }
    art = decodeSvg(kAdMarkSvg, kAdMarkSvgSize, 100.0f * px / kAdMarkHeight).texture;
    if (!art) return;
  }
  SDL_Texture* tex = textureFor(*art);
  if (!tex) return;
  SDL_Rect src{0, 0, art->width(), art->height()};
  quad(tex, false, src, {x, y}, static_cast<float>(art->width()), static_cast<float>(art->height()), {0, 1}, 0, false,
       false, {1, 1, 1, 1});
}

void SceneDrawer::drawCanvas(Canvas& cv) {
  std::vector<const GameObject*> stack{&cv.gameObject()};
  // Scene order (parents before children, later on top); a layer inside this one draws itself.
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Skipping before the children are pushed leaves out the whole subtree.
    if (!o->activeInScene() || o->pendingRemoval()) continue;
    if (o != &cv.gameObject() && o->get<Canvas>()) continue;
    for (const UIImage* img : o->getAll<UIImage>())
      if (img->isActiveAndEnabled()) drawImage(*img);
    const auto& kids = o->children();
    // Pushed in reverse, so the first child is popped first and is drawn with its descendants
    // before the next sibling.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

void SceneDrawer::drawImage(const UIImage& img) {
  const GameObject& o = img.gameObject();
  Vec2 sc = o.worldScale();
  // The size comes from the image in world units, not from the sprite, whose picture is stretched
  // to fit.
  float w = img.size.x * std::abs(sc.x) * view_.k;
  float h = img.size.y * std::abs(sc.y) * view_.k;
  SDL_Texture* tex = white_;
  bool opaque = true;
  SDL_Rect src{0, 0, 1, 1};
  if (img.sprite && img.sprite->texture) {
    tex = textureFor(*img.sprite->texture);
    opaque = lastOpaque_;
    spriteSource(*img.sprite, src);
  }
  // The rectangle is centred on the object; fill keeps its left part.
  quad(tex, opaque, src, view_.toScreen(o.worldPosition().xy()), w, h, {0.5f, 0.5f}, o.worldRotationZ(), false, false,
       img.color, std::clamp(img.fill, 0.0f, 1.0f));
}

void SceneDrawer::drawParticles(const ParticleBurst& pb) {
  SDL_Texture* tex = white_;
  bool opaque = true;
  SDL_Rect src{0, 0, 1, 1};
  float ax = 1, ay = 1;
  if (pb.sprite && pb.sprite->texture) {
    tex = textureFor(*pb.sprite->texture);
    opaque = lastOpaque_;
    spriteSource(*pb.sprite, src);
    // A particle's size is its longer side: a 64 by 32 sprite gives factors 1 and 0.5, so its
    // shape is kept.
    float m = static_cast<float>(std::max(pb.sprite->rect.w, pb.sprite->rect.h));
    if (m > 0) {
      ax = pb.sprite->rect.w / m;
      ay = pb.sprite->rect.h / m;
    }
  }
  for (const auto& p : pb.particles()) {
    // Runs from 0 at birth to 1 at the end of life, blending color into endColor; age 0.5 of life
    // 2 gives 0.25. Without a positive life the end colour is used, which also avoids dividing by
    // zero.
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    float px = p.size * view_.k;
    quad(tex, opaque, src, view_.toScreen(p.pos), px * ax, px * ay, {0.5f, 0.5f}, p.angle, false, false,
         lerpColor(pb.color, pb.endColor, t));
  }
}

void SceneDrawer::drawText(const TextRenderer& t) {
  const GameObject& o = t.gameObject();
  Vec2 sc = o.worldScale();
  // Screen pixels per unit of the object: the picture is made at this scale, so letters stay sharp.
  float sx = std::abs(sc.x) * view_.k, sy = std::abs(sc.y) * view_.k;
  TexturePtr pic = t.picture(sy);
  if (!pic || !(sx > 0)) return;
  SDL_Texture* tex = textureFor(*pic);
  if (!tex) return;
  // The box: the wrap width and view height, or the text's own size; the text starts at its top.
  float boxW = t.wrapWidth > 0 ? t.wrapWidth * sx : pic->width() * sx / sy;
  float boxH = t.viewHeight > 0 ? t.viewHeight * sy : static_cast<float>(pic->height());
  Vec2 centre = view_.toScreen(o.worldPosition().xy());
  Vec2 topLeft{centre.x - boxW / 2, centre.y - boxH / 2};
  // Only the rows inside the box: `scroll` units down the picture, as many as the box is high.
  int first = std::clamp(static_cast<int>(std::lround(t.scroll * sy)), 0, pic->height());
  int rows = std::min(pic->height() - first, static_cast<int>(std::floor(boxH)));
  if (rows <= 0) return;
  SDL_Rect src{0, first, pic->width(), rows};
  quad(tex, false, src, topLeft, pic->width() * sx / sy, static_cast<float>(rows), {0, 1}, 0, false, false, t.color);
}

}  // namespace eng::sdl
