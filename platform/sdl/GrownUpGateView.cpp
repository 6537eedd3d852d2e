#include "platform/sdl/GrownUpGateView.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Fonts.h"

namespace eng::sdl {

namespace {

constexpr SDL_Color kBackdrop{20, 24, 40, 170};
constexpr SDL_Color kCard{255, 248, 232, 255};
constexpr SDL_Color kCardShadow{0, 0, 0, 70};
constexpr SDL_Color kInk{44, 52, 84, 255};
constexpr SDL_Color kSoftInk{104, 110, 136, 255};
constexpr SDL_Color kBox{255, 255, 255, 255};
constexpr SDL_Color kBoxEdge{190, 196, 216, 255};
constexpr SDL_Color kBoxNext{255, 160, 60, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kClose{232, 88, 88, 255};
// One bright colour per key, so the pad looks like a toy and not like a form.
constexpr SDL_Color kKeyColours[10] = {
    {86, 170, 255, 255}, {255, 120, 120, 255}, {255, 170, 60, 255},  {90, 200, 120, 255}, {170, 120, 230, 255},
    {40, 190, 200, 255}, {255, 110, 180, 255}, {120, 160, 255, 255}, {240, 190, 40, 255}, {100, 190, 90, 255},
};

SDL_Color darker(SDL_Color c) {
  return {static_cast<Uint8>(c.r * 3 / 4), static_cast<Uint8>(c.g * 3 / 4), static_cast<Uint8>(c.b * 3 / 4), c.a};
}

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
    const SDL_FPoint& b = outline[(i + 1) % outline.size()];
    v.push_back(vertex(centre.x, centre.y, c));
    v.push_back(vertex(a.x, a.y, c));
    v.push_back(vertex(b.x, b.y, c));
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void fillRounded(SDL_Renderer* r, const GateRect& box, float radius, SDL_Color c) {
  radius = std::min({radius, box.w / 2, box.h / 2});
  const float pi = 3.14159265f;
  const SDL_FPoint corners[4] = {{box.x + box.w - radius, box.y + box.h - radius},
                                 {box.x + radius, box.y + box.h - radius},
                                 {box.x + radius, box.y + radius},
                                 {box.x + box.w - radius, box.y + radius}};
  std::vector<SDL_FPoint> outline;
  constexpr int kSteps = 10;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= kSteps; ++i) {
      float a = (q + static_cast<float>(i) / kSteps) * pi / 2;
      outline.push_back({corners[q].x + radius * std::cos(a), corners[q].y + radius * std::sin(a)});
    }
  fillFan(r, box.centre(), outline, c);
}

void fillCircle(SDL_Renderer* r, Vec2 centre, float radius, SDL_Color c) {
  fillRounded(r, {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, c);
}

void thickLine(SDL_Renderer* r, Vec2 a, Vec2 b, float width, SDL_Color c) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  SDL_Vertex v[6] = {vertex(a.x + nx, a.y + ny, c), vertex(b.x + nx, b.y + ny, c), vertex(b.x - nx, b.y - ny, c),
                     vertex(a.x + nx, a.y + ny, c), vertex(b.x - nx, b.y - ny, c), vertex(a.x - nx, a.y - ny, c)};
  SDL_RenderGeometry(r, nullptr, v, 6, nullptr, 0);
}

GateRect shrunk(const GateRect& b, float by) { return {b.x + by, b.y + by, b.w - 2 * by, b.h - 2 * by}; }

}  // namespace

std::vector<std::string> GrownUpGateView::fontFiles(const std::vector<std::string>& assetRoots) {
  return eng::sdl::fontFiles(assetRoots, "DejaVuSans-Bold.ttf");
}

GrownUpGateView::GrownUpGateView(SDL_Renderer* renderer, std::vector<std::string> fontFiles) : r_(renderer) {
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  for (const auto& f : fontFiles) {
    if (TTF_Font* probe = TTF_OpenFont(f.c_str(), 24)) {
      fonts_[24] = probe;
      fontFile_ = f;
      return;
    }
  }
  error_ = "no font found (install fonts-dejavu-core)";
}

GrownUpGateView::~GrownUpGateView() {
  clearCache();
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

void GrownUpGateView::clearCache() {
  for (auto& [key, l] : labels_) SDL_DestroyTexture(l.texture);
  labels_.clear();
}

TTF_Font* GrownUpGateView::font(int px) {
  px = std::clamp(px, 6, 400);
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  if (fontFile_.empty()) return nullptr;
  TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), px);
  if (f) fonts_[px] = f;
  return f;
}

void GrownUpGateView::text(const std::string& s, const GateRect& box, int px, SDL_Color c) {
  if (s.empty()) return;
  // Shrunk to fit its box: a long sum or a narrow screen must not run into the pad.
  for (int tries = 0; tries < 3; ++tries) {
    int w = 0, h = 0;
    TTF_Font* f = font(px);
    if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0 || w <= box.w || px <= 6) break;
    px = std::max(6, static_cast<int>(px * box.w / w));
  }
  std::string key =
      std::to_string(px) + "/" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "/" + s;
  auto it = labels_.find(key);
  if (it == labels_.end()) {
    TTF_Font* f = font(px);
    if (!f) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), c);
    if (!surface) return;
    Label l;
    l.texture = SDL_CreateTextureFromSurface(r_, surface);
    l.w = surface->w;
    l.h = surface->h;
    SDL_FreeSurface(surface);
    if (!l.texture) return;
    if (labels_.size() > 64) clearCache();  // a new screen size or many sums: start over
    it = labels_.emplace(key, l).first;
  }
  const Label& l = it->second;
  SDL_FRect dst{box.x + (box.w - l.w) / 2, box.y + (box.h - l.h) / 2, static_cast<float>(l.w), static_cast<float>(l.h)};
  SDL_RenderCopyF(r_, l.texture, nullptr, &dst);
}

void GrownUpGateView::draw(const GrownUpGate& gate, Vec2 screen) {
  if (!gate.showing()) return;
  const GrownUpGate::Layout l = GrownUpGate::layout(screen);
  const float u = l.unit;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
  SDL_RenderFillRect(r_, nullptr);

  GateRect shadow = l.card;
  shadow.x += 0.06f * u;
  shadow.y += 0.08f * u;
  fillRounded(r_, shadow, 0.4f * u, kCardShadow);
  fillRounded(r_, l.card, 0.4f * u, kCard);

  text("Ask a grown-up", l.title, static_cast<int>(0.55f * u), kInk);
  text("Type the answer to leave the game", l.hint, static_cast<int>(0.28f * u), kSoftInk);
  text(gate.sumText(), l.sum, static_cast<int>(0.95f * u), kInk);

  const std::string& typed = gate.typed();
  for (int i = 0; i < GrownUpGate::kDigits; ++i) {
    bool next = static_cast<size_t>(i) == typed.size();
    fillRounded(r_, l.answer[i], 0.2f * u, next ? kBoxNext : kBoxEdge);
    fillRounded(r_, shrunk(l.answer[i], 0.06f * u), 0.16f * u, kBox);
    if (static_cast<size_t>(i) < typed.size())
      text(std::string(1, typed[i]), l.answer[i], static_cast<int>(0.9f * u), kInk);
  }

  for (int d = 0; d <= 9; ++d) {
    const GateRect& k = l.keys[d];
    bool held = gate.heldKey() == d;
    float radius = k.w / 2 * (held ? 0.92f : 1.0f);
    Vec2 c = k.centre();
    fillCircle(r_, {c.x + 0.04f * u, c.y + 0.06f * u}, radius, kCardShadow);
    fillCircle(r_, c, radius, held ? darker(kKeyColours[d]) : kKeyColours[d]);
    text(std::to_string(d), k, static_cast<int>(0.62f * u), kWhite);
  }

  bool closeHeld = gate.heldKey() == GrownUpGate::kClose;
  Vec2 c = l.close.centre();
  float radius = l.close.w / 2 * (closeHeld ? 0.92f : 1.0f);
  fillCircle(r_, c, radius, closeHeld ? darker(kClose) : kClose);
  float arm = radius * 0.45f;
  thickLine(r_, {c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, 0.12f * u, kWhite);
  thickLine(r_, {c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, 0.12f * u, kWhite);
}

}  // namespace eng::sdl
