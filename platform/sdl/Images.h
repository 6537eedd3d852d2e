// Picture decoding into eng::Texture: PNG and JPEG from memory (downloads), SVG art at a chosen scale.
// No SDL types appear here, so components and the web layer can include it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/Texture.h"

namespace eng {

/// Bounds on a picture before it is decoded; a picture beyond them is refused, not shrunk.
struct PictureLimits {
  /// Encoded size in bytes (for a download: its body).
  size_t maxBytes = 4u << 20;
  /// Decoded size in pixels.
  int maxWidth = 2048;
  int maxHeight = 2048;
};

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureSize {
  int width = 0;
  int height = 0;
};

/// The outcome of a decode: a texture, or a short error text that says why not.
struct PictureResult {
  TexturePtr texture;
  std::string error;
  bool ok() const { return texture != nullptr; }
};

/// The format from the first bytes (signature), not from a name or a content type.
PictureFormat sniffPictureFormat(const void* data, size_t size);

/// The pixel size a PNG (IHDR) or JPEG (first frame header) declares, read without decoding.
/// Empty when the data is neither or its header is cut or malformed.
std::optional<PictureSize> readPictureSize(const void* data, size_t size);

/// Decodes PNG or JPEG bytes into a new texture (RGBA, rows top row first).
/// Bytes, then the declared size, are checked against `limits` before any pixel is decoded.
/// Does not keep `data`. Call on the game thread (SDL_image's error text is shared).
PictureResult decodePicture(const void* data, size_t size, const PictureLimits& limits = {});

/// Rasterises SVG text at `pixelsPerUnit`: the SVG's own size counts as 100 pixels per unit,
/// so 100 gives its natural size and 50 half of it. `limits` bound the text and the result.
PictureResult decodeSvg(const void* data, size_t size, float pixelsPerUnit = 100, const PictureLimits& limits = {});

/// decodeSvg() of a file's contents; the texture is named after the path.
PictureResult loadSvgFile(const std::string& path, float pixelsPerUnit = 100, const PictureLimits& limits = {});

}  // namespace eng
