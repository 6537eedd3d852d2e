// Pictures in memory: RGBA pixels with pixel access, and sprites cut from them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

// Trivial on purpose, so that pictures are filled and copied at memset and memcpy speed; `Rgba8{}` is
// transparent black.
struct Rgba8 {
  uint8_t r, g, b, a;
  friend bool operator==(Rgba8, Rgba8) = default;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

/// Pixels of a picture. Column x counts from the left, row y from the bottom edge.
/// Asset textures are shared and read-only; a component that edits pixels makes its own copy().
class Texture {
 public:
  using Reload = std::function<bool(std::vector<Rgba8>& pixels)>;

  /// A clear picture.
  Texture(int width, int height);
  /// A picture of these pixels (top row first); a count that does not fit the size is cut or filled clear.
  Texture(int width, int height, std::vector<Rgba8> pixels);
  /// A picture whose pixels are read at the first ask, and again whenever they were dropped.
  Texture(int width, int height, Reload reload);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  /// Reads outside the picture give transparent black.
  Rgba8 pixel(int x, int y) const;
  /// Writes outside the picture are skipped. Marks the pixel changed until the next upload.
  void setPixel(int x, int y, Rgba8 c);
  Color pixelColor(int x, int y) const;
  void setPixelColor(int x, int y, Color c);

  /// Rows stored top row first (the layout of decoded pictures and of the renderer's textures).
  const std::vector<Rgba8>& data() const {
    if (dropped_) bringBack();
    return pixels_;
  }
  /// Writing makes the picture its own: it is never dropped after that.
  std::vector<Rgba8>& mutableData() {
    if (dropped_) bringBack();
    reload_ = nullptr;
    return pixels_;
  }

  /// How an asset picture is read again from its file. With one set, the renderer lets go of the
  /// pixels once it holds its own copy (dropPixels), and the next read brings them back.
  void setReload(Reload r) { reload_ = std::move(r); }
  /// False, and nothing dropped, for a picture that cannot be read again.
  bool dropPixels();
  bool pixelsDropped() const { return dropped_; }

  std::shared_ptr<Texture> copy() const;

  /// Upload: the changed rectangle since the last upload, or the whole picture.
  void apply();
  void applyRect(IntRect r);
  /// The rectangle (in top-down rows) to upload next; empty when nothing changed.
  IntRect pendingUpload() const { return pending_; }
  void clearPendingUpload() { pending_ = {}; }
  uint64_t version() const { return version_; }
  /// Bytes uploaded so far (for tests and benchmarks of the upload path).
  uint64_t uploadedPixels() const { return uploaded_; }

  /// The renderer's own data for this texture (for example its GPU texture); core never reads it.
  std::shared_ptr<void> backend;

 private:
  int width_, height_;
  std::string name_;
  void bringBack() const;
  mutable std::vector<Rgba8> pixels_;
  mutable bool dropped_ = false;
  Reload reload_;
  IntRect pending_{};
  uint64_t version_ = 0;
  uint64_t uploaded_ = 0;
};

/// A rectangle of a texture with a pivot (0..1 of the rectangle) and pixels per world unit.
/// The rectangle counts y from the bottom edge: "x 0, y h/2" of a quartered picture is its upper-left.
struct Sprite {
  std::shared_ptr<Texture> texture;
  IntRect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;
  /// Size in world units.
  Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> tex, IntRect rect, Vec2 pivot,
                                        float pixelsPerUnit);
};

using TexturePtr = std::shared_ptr<Texture>;
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
