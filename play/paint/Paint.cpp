#include "play/paint/Paint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/core/BuiltinComponents.h"
#include "platform/core/World.h"

namespace {

// Brush points far off the picture clamp here, so the pixel arithmetic cannot overflow.
constexpr double kFar = 1 << 28;

// 1 when every channel is above 0, without branches: the word has a zero byte exactly when
// (v - 0x01010101) & ~v & 0x80808080 is not 0.
static_assert(sizeof(eng::Rgba8) == sizeof(uint32_t));
inline int countedBit(eng::Rgba8 p) {
  uint32_t v;
  std::memcpy(&v, &p, sizeof v);
  return ((v - 0x01010101u) & ~v & 0x80808080u) == 0;
}

// The word of a pixel with its alpha byte cleared, whatever the byte order.
constexpr uint32_t kColourMask = std::bit_cast<uint32_t>(eng::Rgba8{255, 255, 255, 0});

// One row of the brush rectangle, from pixel x to n, one pixel at a time. Each returns the change in
// counted pixels.
int clearFrom(eng::Rgba8* row, int x, int n) {
  int d = 0;
  for (; x < n; ++x) {
    d -= countedBit(row[x]);
    row[x].a = 0;
  }
  return d;
}

int drawFrom(eng::Rgba8* row, const eng::Rgba8* from, int x, int n) {
  int d = 0;
  for (; x < n; ++x) {
    d += countedBit(from[x]) - countedBit(row[x]);
    row[x] = from[x];
  }
  return d;
}

// The same four pixels at a time where the compiler has vector types.
#if defined(__GNUC__)
typedef uint32_t Px4 __attribute__((vector_size(16)));
typedef int32_t Lanes4 __attribute__((vector_size(16)));
typedef int8_t Bytes16 __attribute__((vector_size(16)));

inline Px4 load4(const eng::Rgba8* p) {
  Px4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(eng::Rgba8* p, Px4 v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }
// -1 in each lane whose pixel counts (no channel at 0), 0 elsewhere.
inline Lanes4 countedLanes(Px4 v) { return reinterpret_cast<Lanes4>(reinterpret_cast<Bytes16>(v) == 0) == 0; }
inline int sumLanes(Lanes4 v) { return v[0] + v[1] + v[2] + v[3]; }

int clearRow(eng::Rgba8* row, int n) {
  Lanes4 gone{};
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Px4 v = load4(row + x);
    gone += countedLanes(v);
    store4(row + x, v & kColourMask);
  }
  return sumLanes(gone) + clearFrom(row, x, n);
}

int drawRow(eng::Rgba8* row, const eng::Rgba8* from, int n) {
  Lanes4 change{};
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Px4 v = load4(from + x);
    change += countedLanes(load4(row + x)) - countedLanes(v);
    store4(row + x, v);
  }
  return sumLanes(change) + drawFrom(row, from, x, n);
}

// Asks for a row before it is edited: the rows of a brush rectangle lie a picture's width apart, so
// on a large picture each row is a cache miss of its own that the processor cannot see coming.
template <int Write>
inline void prefetchRow(const eng::Rgba8* row, int n) {
  const char* p = reinterpret_cast<const char*>(row);
  const size_t bytes = sizeof(eng::Rgba8) * static_cast<size_t>(n);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at, Write);
  __builtin_prefetch(p + bytes - 1, Write);
}
#else
template <int Write>
inline void prefetchRow(const eng::Rgba8*, int) {}
int clearRow(eng::Rgba8* row, int n) { return clearFrom(row, 0, n); }
int drawRow(eng::Rgba8* row, const eng::Rgba8* from, int n) { return drawFrom(row, from, 0, n); }
#endif

// How many rows ahead the brush asks for the rows it edits next: enough to overlap the misses of a
// few rows, measured on pictures of 1024 and 2048 pixels.
constexpr int kAhead = 4;

int64_t toPixelOffset(float units) {
  double v = std::trunc(static_cast<double>(units * 100.0f));
  return static_cast<int64_t>(std::clamp(v, -kFar, kFar));
}

}  // namespace

void Paint::onCreate() {
  auto* r = gameObject().get<eng::SpriteRenderer>();
  if (!r || !r->sprite || !r->sprite->texture) return;
  // The asset is shared by every scene that shows it: edits go into a copy.
  const eng::SpritePtr& authored = r->sprite;
  texture = authored->texture->copy();
  sprite_ = eng::Sprite::create(texture, authored->rect, authored->pivot, authored->pixelsPerUnit);
  sprite_->name = authored->name;
  r->sprite = sprite_;

  visible_ = 0;
  for (const eng::Rgba8& p : texture->data()) visible_ += countedBit(p);
  // Pictures are bounded well below 2^31 pixels.
  CountPixels += static_cast<int>(visible_);
}

void Paint::onStart() {
  if (ClearAwake) ClearAll();
}

void Paint::onUpdate() {
  if (world().timeScale() == 0) return;
  if (myType == PaintType::Draw)
    PaintTexture(TargetBegin.get());
  else if (myType == PaintType::Clear)
    ClearTexure(TargetBegin.get());
}

void Paint::PaintTexture(eng::GameObject* tip) { brushPass(tip, PaintType::Draw); }

void Paint::ClearTexure(eng::GameObject* tip) { brushPass(tip, PaintType::Clear); }

void Paint::brushPass(eng::GameObject* tip, PaintType mode) {
  if (!texture) return;
  // Without a finished picture there is nothing to copy from.
  if (mode == PaintType::Draw && !TargetTexture) return;

  eng::Vec3 point = tip ? tip->worldPosition() : world().pointerWorld();
  eng::Vec3 origin = gameObject().worldPosition();
  float ox = point.x - origin.x, oy = point.y - origin.y;
  if (!std::isfinite(ox) || !std::isfinite(oy)) return;

  const int W = texture->width(), H = texture->height();
  const int64_t cx = toPixelOffset(ox) + W / 2;
  const int64_t cy = toPixelOffset(oy) + H / 2;
  const int64_t hw = RectPaint_Width / 2, hh = RectPaint_Height / 2;

  // Pixels of the rectangle outside the picture (or outside the finished picture) are skipped.
  int64_t xEnd = W, yEnd = H;
  if (mode == PaintType::Draw) {
    xEnd = std::min<int64_t>(xEnd, TargetTexture->width());
    yEnd = std::min<int64_t>(yEnd, TargetTexture->height());
  }
  const int x0 = static_cast<int>(std::clamp<int64_t>(cx - hw, 0, xEnd));
  const int x1 = static_cast<int>(std::clamp<int64_t>(cx + hw, 0, xEnd));
  const int y0 = static_cast<int>(std::clamp<int64_t>(cy - hh, 0, yEnd));
  const int y1 = static_cast<int>(std::clamp<int64_t>(cy + hh, 0, yEnd));
  if (x1 <= x0 || y1 <= y0) return;

  // Rows are stored top row first: row y of the picture is line H - 1 - y, so the rectangle's
  // lines run from H - y1 down to H - 1 - y0.
  const int n = x1 - x0, rows = y1 - y0;
  eng::Rgba8* top = texture->mutableData().data() + static_cast<size_t>(H - y1) * W + x0;
  int64_t delta = 0;
  if (mode == PaintType::Draw) {
    const int TW = TargetTexture->width(), TH = TargetTexture->height();
    const eng::Rgba8* from = TargetTexture->data().data() + static_cast<size_t>(TH - y1) * TW + x0;
    for (int y = 1; y < std::min(kAhead, rows); ++y) {
      prefetchRow<1>(top + static_cast<size_t>(y) * W, n);
      prefetchRow<0>(from + static_cast<size_t>(y) * TW, n);
    }
    for (int y = 0; y < rows; ++y) {
      if (y + kAhead < rows) {
        prefetchRow<1>(top + static_cast<size_t>(y + kAhead) * W, n);
        prefetchRow<0>(from + static_cast<size_t>(y + kAhead) * TW, n);
      }
      delta += drawRow(top + static_cast<size_t>(y) * W, from + static_cast<size_t>(y) * TW, n);
    }
  } else {
    for (int y = 1; y < std::min(kAhead, rows); ++y) prefetchRow<1>(top + static_cast<size_t>(y) * W, n);
    for (int y = 0; y < rows; ++y) {
      if (y + kAhead < rows) prefetchRow<1>(top + static_cast<size_t>(y + kAhead) * W, n);
      delta += clearRow(top + static_cast<size_t>(y) * W, n);
    }
  }
  visible_ += delta;
  texture->applyRect({x0, y0, x1 - x0, y1 - y0});
  show();
}

void Paint::ClearAll() {
  if (!texture) return;
  for (eng::Rgba8& p : texture->mutableData()) p.a = 0;
  visible_ = 0;
  texture->apply();
  show();
}

void Paint::FillAll() {}

float Paint::CheckPixel() {
  if (CountPixels <= 0) return 0;
  return static_cast<float>(visible_) * 100.0f / static_cast<float>(CountPixels);
}

void Paint::SetTargetBegin(eng::GameObject* tip) { TargetBegin = eng::Ref<eng::GameObject>(tip); }

void Paint::SetTargetTexture(eng::TexturePtr tex) { TargetTexture = std::move(tex); }

void Paint::show() {
  // The edited copy is what the object shows, also if its sprite was swapped meanwhile.
  auto* r = gameObject().get<eng::SpriteRenderer>();
  if (r && r->sprite != sprite_) r->sprite = sprite_;
}

ENG_COMPONENT(Paint) {
  b.field("ClearAwake", &Paint::ClearAwake)
      .field("TargetTexture", &Paint::TargetTexture)
      .field("myType", &Paint::myType)
      .field("RectPaint_Width", &Paint::RectPaint_Width)
      .field("RectPaint_Height", &Paint::RectPaint_Height)
      .field("CountPixels", &Paint::CountPixels)
      .method("PaintTexture", &Paint::PaintTexture)
      .method("ClearTexure", &Paint::ClearTexure)
      .method("ClearAll", &Paint::ClearAll)
      .method("FillAll", &Paint::FillAll)
      .method("SetTargetBegin", &Paint::SetTargetBegin)
      .method("SetTargetTexture", &Paint::SetTargetTexture);
}
