// Picture decoding into eng::Texture: PNG, JPEG and SVG from memory (downloads), SVG art at a chosen
// scale. No SDL types appear here. Game components reach downloaded pictures through
// platform/net/Web.h, not through this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Texture.h"
#include "platform/net/PictureLimits.h"

namespace eng {

enum class PictureFormat { Unknown, Png, Jpeg, Svg };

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

/// The format from the first bytes (signature, or an <svg> element near the start), not from a
/// name or a content type.
PictureFormat sniffPictureFormat(const void* data, size_t size);

/// The pixel size a PNG (IHDR), JPEG (first frame header) or SVG (width and height of its <svg>
/// element, else its view box; lengths in CSS pixels) declares, read without decoding. Empty when
/// the data is none of these or declares no usable size. Huge sizes are clamped to 10^9.
std::optional<PictureSize> readPictureSize(const void* data, size_t size);

/// Everything decodePicture() checks before decoding: the byte limit, the format, the declared
/// size against every limit, and for PNG that each chunk fits in the bytes given. Empty when the
/// picture may be decoded; otherwise the error text. Cheap: reads headers only.
std::string checkPicture(const void* data, size_t size, const PictureLimits& limits = {});

/// The size decodePicture() gives a picture that checkPicture() took: an SVG fitted as it will be
/// rasterised, a JPEG that leaves its height to later data counted at the largest height allowed.
PictureSize decodedPictureSize(const void* data, size_t size, const PictureLimits& limits = {});

/// Decodes PNG or JPEG bytes (and SVG text when limits.svg) into a new texture (RGBA, rows top row
/// first), after checkPicture(). An SVG is rasterised at its declared size, or within
/// limits.fitWidth x limits.fitHeight when it declares more. Does not keep `data`. Safe on any
/// thread once initPictureDecoders() has run.
PictureResult decodePicture(const void* data, size_t size, const PictureLimits& limits = {});

/// Loads the decoder libraries; call on the game thread before decoding elsewhere.
void initPictureDecoders();

/// Frees what the decoders keep for the calling thread (SDL's error text of a failed decode). A thread
/// that is not SDL's own calls it as it ends; SDL frees it only for the threads it started.
void endDecoderThread();

/// Rasterises SVG text at `pixelsPerUnit`: the SVG's own size counts as 100 pixels per unit,
/// so 100 gives its natural size and 50 half of it. The size is read from the SVG's header and
/// checked against `limits` before anything is rasterised.
PictureResult decodeSvg(const void* data, size_t size, float pixelsPerUnit = 100, const PictureLimits& limits = {});

/// decodeSvg() of a file's contents; the texture is named after the path.
PictureResult loadSvgFile(const std::string& path, float pixelsPerUnit = 100, const PictureLimits& limits = {});

// ---- Packed pictures: SVG art rasterised at build time ----
// Rasterising is most of a scene's load, so the build rasterises the game's own art once
// (tools/artpack) and the game loads the pixels. A packed file names the source it was made from (its
// length and a hash of its bytes) and the scale, so a picture is only taken for the very file and size
// it stands for; anything else falls back to the SVG.

/// A hash of bytes, the same on every architecture (stored in packed files).
uint64_t hashBytes(const void* data, size_t size);

/// The packed file of `t`, rasterised from `source` at `pixelsPerUnit`: a header, then the pixels as
/// runs of one colour and stretches copied as they are, compressed by zstd (loading is a decompression
/// and a few copies). Empty when the compressor fails.
std::string packPicture(const Texture& t, float pixelsPerUnit, const void* source, size_t sourceSize);

/// The picture in a packed file, when it was made from exactly these SVG bytes at this scale and holds
/// the size that SVG declares there. Otherwise an error says why not: a truncated, damaged or stale
/// file is refused, never trusted.
PictureResult unpackPicture(const void* packed, size_t packedSize, float pixelsPerUnit, const void* source,
                            size_t sourceSize);

/// unpackPicture() in two halves, so that a scene can load a picture's size and read its pixels only
/// when they are first needed: checkPacked() takes the file for these SVG bytes and gives the size,
/// or says why not; unpackPixels() reads the pixels (top row first) of a file of the size checkPacked()
/// gave, or says why they are of another size, damaged or cut short.
std::string checkPacked(const void* packed, size_t packedSize, float pixelsPerUnit, const void* source,
                        size_t sourceSize, PictureSize& out);
std::string unpackPixels(const void* packed, size_t packedSize, PictureSize size, std::vector<Rgba8>& out);

}  // namespace eng
