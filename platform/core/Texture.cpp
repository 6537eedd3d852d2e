/*
 * Holds picture pixels in memory and tracks which part the renderer must upload next. Callers
 * count rows from the bottom while storage starts at the top, so pixel access and upload
 * rectangles flip y. Pixels that can be read again may be dropped, and the next read restores them
 * through bringBack(); a write gives up that ability. Writing alone queues no upload: edits are
 * finished with apply() or applyRect().
 */
#include "platform/core/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng {

namespace {
uint8_t toByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Rounding to the nearest keeps a byte unchanged on its way through Color, where cutting off
  // could lose one.
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Texture::Texture(int width, int height, std::vector<Rgba8> pixels)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(pixels)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Texture::Texture(int width, int height, Reload reload)
    : width_(std::max(0, width)), height_(std::max(0, height)), dropped_(true), reload_(std::move(reload)) {}

bool Texture::dropPixels() {
  if (!reload_ || dropped_) return dropped_;
  std::vector<Rgba8>().swap(pixels_);
  dropped_ = true;
  return true;
}

void Texture::bringBack() const {
  // Cleared before the read, so a failed read leaves a clear picture and is not tried again at
  // every access.
  dropped_ = false;
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  if (reload_ && reload_(pixels_) && pixels_.size() == n) return;
  // The file went away or changed under the game: a clear picture rather than a crash.
  Log::line("Pictures: " + name_ + " could not be read again; it shows clear");
  pixels_.assign(n, Rgba8{});
}

Rgba8 Texture::pixel(int x, int y) const {
  if (!inside(x, y)) return {};
  if (dropped_) bringBack();
  return pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

void Texture::setPixel(int x, int y, Rgba8 c) {
  if (!inside(x, y)) return;
  // Called for its effects: it restores dropped pixels and clears reload_, so a later drop cannot
  // lose the edit.
  mutableData();
  pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x] = c;
}

Color Texture::pixelColor(int x, int y) const {
  Rgba8 p = pixel(x, y);
  return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Texture::setPixelColor(int x, int y, Color c) {
  setPixel(x, y, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
}

std::shared_ptr<Texture> Texture::copy() const {
  auto t = std::make_shared<Texture>(width_, height_);
  t->pixels_ = data();
  t->name_ = name_;
  t->pending_ = {0, 0, width_, height_};
  return t;
}

void Texture::apply() { applyRect({0, 0, width_, height_}); }

void Texture::applyRect(IntRect r) {
  // Callers give rows from the bottom; uploads go in top-down rows.
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width_, r.x + r.w), y1 = std::min(height_, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  // In a picture 10 high, y 2 with h 3 counted from the bottom becomes y 5 with h 3 from the top.
  IntRect top{x0, height_ - y1, x1 - x0, y1 - y0};
  if (pending_.empty()) {
    pending_ = top;
  } else {
    // The far edges are taken before x and y change. The result is a bounding box, so it may cover
    // unchanged pixels between two edits.
    int px1 = std::max(pending_.x + pending_.w, top.x + top.w);
    int py1 = std::max(pending_.y + pending_.h, top.y + top.h);
    pending_.x = std::min(pending_.x, top.x);
    pending_.y = std::min(pending_.y, top.y);
    pending_.w = px1 - pending_.x;
    pending_.h = py1 - pending_.y;
  }
  uploaded_ += static_cast<uint64_t>(top.w) * top.h;
  ++version_;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> tex, IntRect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(tex);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

}  // namespace eng
