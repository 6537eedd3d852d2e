/*
 * Draws filled shapes as triangles and text as textures, straight onto an SDL renderer. A string
 * goes from text() or paragraph() to label(), which looks for a finished texture and, on a miss,
 * asks font() for a typeface size; font() opens the library through ttf() when needed. Fonts and
 * library live until idle(), while the label textures stay until the cache fills or the painter
 * goes. Rounded boxes, circles, cards and the close button come down to fillRounded() and its fan
 * of triangles.
 */
#include "platform/sdl/OverlayPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Fonts.h"

namespace eng::sdl {

namespace {

SDL_Vertex vertex(float x, float y, SDL_Color c) {
  SDL_Vertex v{};
  v.position = {x, y};
  v.color = c;
  return v;
}

/// A convex outline filled as a fan from its centre.
void fillFan(SDL_Renderer* r, Vec2 centre, const std::vector<SDL_FPoint>& outline, SDL_Color c) {
  std::vector<SDL_Vertex> v;
  v.reserve(outline.size() * 3);
  for (size_t i = 0; i < outline.size(); ++i) {
    const SDL_FPoint& a = outline[i];
    // The modulo joins the last point back to the first, so n outline points give n triangles and
    // 3n vertices, listed without an index buffer.
    const SDL_FPoint& b = outline[(i + 1) % outline.size()];
    v.push_back(vertex(centre.x, centre.y, c));
    v.push_back(vertex(a.x, a.y, c));
    v.push_back(vertex(b.x, b.y, c));
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Rendered text kept at most: a new screen size or many sums start the cache over.
constexpr size_t kMaxLabels = 160;

}  // namespace

SDL_Color darker(SDL_Color c) {
  // Whole-number arithmetic rounds down: red 232 becomes 174 and 88 becomes 66. Alpha is kept, so
  // a key does not turn see-through when pressed.
  return {static_cast<Uint8>(c.r * 3 / 4), static_cast<Uint8>(c.g * 3 / 4), static_cast<Uint8>(c.b * 3 / 4), c.a};
}

OverlayPainter::OverlayPainter(SDL_Renderer* renderer, const std::vector<std::string>& assetRoots)
    : r_(renderer), fontFile_(firstFont(assetRoots, "DejaVuSans-Bold.ttf")) {
  // The text library is opened at the first text: a run that shows no overlay never loads it.
  if (fontFile_.empty()) error_ = "no font found (install fonts-dejavu-core)";
}

OverlayPainter::~OverlayPainter() {
  clearCache();
  idle();
}

void OverlayPainter::clearCache() {
  for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
  labels_.clear();
}

void OverlayPainter::idle() {
  // Fonts are closed through the library that opened them, so this must come before ttf_ is reset.
  if (ttf_ && *ttf_)
    for (auto& [px, f] : fonts_) (*ttf_)->CloseFont(f);
  fonts_.clear();
  ttf_.reset();
}

const TtfApi* OverlayPainter::ttf() {
  // The optional stays filled even when loading fails, so a failed load is not tried again on each
  // text, only after idle() has emptied it.
  if (!ttf_) {
    ttf_.emplace();
    if (!*ttf_ && error_.empty()) error_ = ttf_->error();
  }
  return *ttf_ ? ttf_->operator->() : nullptr;
}

TTF_Font* OverlayPainter::font(int px) {
  px = std::clamp(px, 6, 400);
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  const TtfApi* api = ttf();
  if (fontFile_.empty() || !api) return nullptr;
  TTF_Font* f = api->OpenFont(fontFile_.c_str(), px);
  // Only an opened font is stored. A failure returns null and the next call for that size tries
  // again.
  if (f) fonts_[px] = f;
  return f;
}

const OverlayPainter::Label* OverlayPainter::label(const std::string& s, int px, SDL_Color c, int wrap) {
  // The same clamp as in font(), so that sizes 3 and 6, which render alike, share one key.
  px = std::clamp(px, 6, 400);
  // The text goes last, after fields made only of numbers, so slashes or commas in it cannot make
  // two different labels share a key. An unwrapped "Hi" at 24 pixels in the ink colour is
  // "24/0/44,52,84,255/Hi".
  std::string key = std::to_string(px) + "/" + std::to_string(wrap) + "/" + std::to_string(c.r) + "," +
                    std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + "/" + s;
  // A hit needs neither font nor library, which is why labels remain usable after idle().
  if (auto it = labels_.find(key); it != labels_.end()) return &it->second;
  TTF_Font* f = font(px);
  if (!f) return nullptr;
  const TtfApi& api = *ttf();
  SDL_Surface* surface = wrap > 0 ? api.RenderUTF8_Blended_Wrapped(f, s.c_str(), c, static_cast<Uint32>(wrap))
                                  : api.RenderUTF8_Blended(f, s.c_str(), c);
  if (!surface) return nullptr;
  Label l;
  l.texture = SDL_CreateTextureFromSurface(r_, surface);
  l.w = surface->w;
  l.h = surface->h;
  SDL_FreeSurface(surface);
  if (!l.texture) return nullptr;
  // This drops every earlier label, so a pointer from a previous label() call may dangle after the
  // next one: draw with it first. The new texture is not in the map yet and survives.
  if (labels_.size() >= kMaxLabels) clearCache();
  return &labels_.emplace(key, l).first->second;
}

void OverlayPainter::text(const std::string& s, const GateRect& box, int px, SDL_Color c, Align align) {
  if (s.empty()) return;
  // Shrunk to fit its box: a long line or a narrow screen must not run into its neighbours.
  for (int tries = 0; tries < 3; ++tries) {
    int w = 0, h = 0;
    TTF_Font* f = font(px);
    if (!f || ttf()->SizeUTF8(f, s.c_str(), &w, &h) != 0 || w <= box.w || px <= 6) break;
    // Scales by the overshoot: 40 pixels measuring 500 wide in a box of 400 becomes 32. Glyph
    // widths do not scale exactly with size, so the result is measured again; after three rounds,
    // or at size 6, the text is drawn even if still too wide.
    px = std::max(6, static_cast<int>(px * box.w / w));
  }
  const Label* l = label(s, px, c, 0);
  if (!l) return;
  float x = align == Align::Centre ? box.x + (box.w - l->w) / 2 : box.x;
  SDL_FRect dst{x, box.y + (box.h - l->h) / 2, static_cast<float>(l->w), static_cast<float>(l->h)};
  SDL_RenderCopyF(r_, l->texture, nullptr, &dst);
}

float OverlayPainter::paragraph(const std::string& s, float x, float y, float width, int px, SDL_Color c, bool draw) {
  if (s.empty()) return 0;
  // At least 1, because label() takes a wrap of 0 as a single unwrapped line. A measuring call
  // caches the same label that the drawing call then uses.
  const Label* l = label(s, px, c, std::max(1, static_cast<int>(width)));
  if (!l) return 0;
  if (draw) {
    SDL_FRect dst{x, y, static_cast<float>(l->w), static_cast<float>(l->h)};
    SDL_RenderCopyF(r_, l->texture, nullptr, &dst);
  }
  return static_cast<float>(l->h);
}

void OverlayPainter::shade(SDL_Color c) {
  // The blend mode stays set on the renderer afterwards, and untextured geometry uses it too.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r_, nullptr);
}

void OverlayPainter::fillRounded(const GateRect& box, float radius, SDL_Color c) {
  // At half the shorter side the corner arcs meet; any larger and they would cross. fillCircle()
  // relies on this limit, passing a square whose half side is the radius.
  radius = std::min({radius, box.w / 2, box.h / 2});
  const float pi = 3.14159265f;
  // Arc centres in the order the angle sweeps with y pointing down: bottom right, bottom left, top
  // left, top right. Changing the order would tangle the outline.
  const SDL_FPoint corners[4] = {{box.x + box.w - radius, box.y + box.h - radius},
                                 {box.x + radius, box.y + box.h - radius},
                                 {box.x + radius, box.y + radius},
                                 {box.x + box.w - radius, box.y + radius}};
  std::vector<SDL_FPoint> outline;
  constexpr int kSteps = 10;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= kSteps; ++i) {
      // Quarter q covers q to q + 1 right angles: q = 1, i = 5 gives 135 degrees, down and to the
      // left. Both ends are included, so the outline has 4 x 11 = 44 points, and the straight
      // edges are the gaps between arcs.
      float a = (q + static_cast<float>(i) / kSteps) * pi / 2;
      outline.push_back({corners[q].x + radius * std::cos(a), corners[q].y + radius * std::sin(a)});
    }
  fillFan(r_, box.centre(), outline, c);
}

void OverlayPainter::fillCircle(Vec2 centre, float radius, SDL_Color c) {
  fillRounded({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, c);
}

void OverlayPainter::line(Vec2 a, Vec2 b, float width, SDL_Color c) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // Two equal points have no direction, and the division below would be by zero.
  if (len <= 0) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 4 this is (0, 2),
  // giving a rectangle from y = -2 to 2 in two triangles.
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  SDL_Vertex v[6] = {vertex(a.x + nx, a.y + ny, c), vertex(b.x + nx, b.y + ny, c), vertex(b.x - nx, b.y - ny, c),
                     vertex(a.x + nx, a.y + ny, c), vertex(b.x - nx, b.y - ny, c), vertex(a.x - nx, a.y - ny, c)};
  SDL_RenderGeometry(r_, nullptr, v, 6, nullptr, 0);
}

void OverlayPainter::card(const GateRect& box, float radius, SDL_Color colour) {
  GateRect shadow = box;
  // The offset grows with the radius, so a radius of 20 puts the shadow 3 right and 4 down. It is
  // drawn first, leaving only its edge visible past the card.
  shadow.x += radius * 0.15f;
  shadow.y += radius * 0.2f;
  fillRounded(shadow, radius, overlay::kShadow);
  fillRounded(box, radius, colour);
}

void OverlayPainter::closeButton(const GateRect& box, bool held) {
  constexpr SDL_Color kRed{232, 88, 88, 255};
  Vec2 c = box.centre();
  float radius = box.w / 2 * (held ? 0.92f : 1.0f);
  fillCircle(c, radius, held ? darker(kRed) : kRed);
  // The arms follow the shrunken radius but the stroke width follows the box, so a held cross gets
  // shorter, not thinner.
  float arm = radius * 0.45f, width = box.w * 0.16f;
  line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, width, overlay::kWhite);
  line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, width, overlay::kWhite);
}

void OverlayPainter::picture(SDL_Texture* tex, const GateRect& box, float scale) {
  if (!tex) return;
  int w = 0, h = 0;
  if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
  // The tighter side decides: a 200 x 100 picture in a 100 x 100 box gets 0.5 and is drawn 100 x
  // 50. A scale above 1 may reach outside the box.
  float fit = std::min(box.w / w, box.h / h) * scale;
  Vec2 c = box.centre();
  SDL_FRect dst{c.x - w * fit / 2, c.y - h * fit / 2, w * fit, h * fit};
  SDL_RenderCopyF(r_, tex, nullptr, &dst);
}

void OverlayPainter::clip(const GateRect& box) {
  SDL_Rect r{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
             static_cast<int>(std::ceil(box.w)), static_cast<int>(std::ceil(box.h))};
  // The renderer has one clip rectangle, so a second call replaces the first instead of narrowing
  // it.
  SDL_RenderSetClipRect(r_, &r);
}

void OverlayPainter::clip() { SDL_RenderSetClipRect(r_, nullptr); }

}  // namespace eng::sdl
