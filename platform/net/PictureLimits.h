// Bounds on a downloaded or loaded picture, checked on its header before any pixel is decoded.
#pragma once
#include <cstddef>

namespace eng {

/// Bounds on a picture before it is decoded; a picture beyond them is refused, not shrunk.
struct PictureLimits {
  /// Encoded size in bytes (for a download: its body).
  size_t maxBytes = 4u << 20;
  /// Decoded size in pixels.
  int maxWidth = 2048;
  int maxHeight = 2048;
  /// Declared width times height. This bounds the decoder's buffer whatever the compressed data
  /// would inflate to.
  long long maxPixels = 2048LL * 2048;
  /// SVG text is taken as well as PNG and JPEG (the advertisement creatives).
  bool svg = false;
  /// An SVG that declares more than this is rasterised at the largest size that fits, keeping its
  /// shape (a creative larger than the screen); 0 leaves that side alone.
  int fitWidth = 0;
  int fitHeight = 0;
};

}  // namespace eng
