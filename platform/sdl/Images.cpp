#include "platform/sdl/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdl/FileStreams.h"

namespace eng {

namespace {

static_assert(sizeof(Rgba8) == 4, "texture pixels are copied as raw RGBA bytes");

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct RwClose {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;

void initDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
      Log::line(std::string("images: PNG or JPEG decoder missing: ") + IMG_GetError());
    }
  });
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

std::string sizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

std::string tooLargeText(long long w, long long h, const PictureLimits& l) {
  return "picture too large (" + sizeText(w, h) + ", limit " + sizeText(l.maxWidth, l.maxHeight) + ")";
}

bool withinLimits(long long w, long long h, const PictureLimits& l) { return w <= l.maxWidth && h <= l.maxHeight; }

std::optional<PictureSize> pngSize(const uint8_t* d, size_t n) {
  // Signature (8), then the IHDR chunk: length (4), type (4), width (4), height (4).
  if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
  uint32_t w = be32(d + 16), h = be32(d + 20);
  // The PNG format caps both at 2^31 - 1; anything above is a broken header.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(uint8_t m) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<PictureSize> jpegSize(const uint8_t* d, size_t n) {
  size_t i = 2;  // past SOI
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return std::nullopt;
    uint8_t m = d[i + 1];
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a length
      i += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return std::nullopt;  // image data before any frame header
    size_t len = be16(d + i + 2);
    if (len < 2) return std::nullopt;
    if (isStartOfFrame(m)) {
      // length (2), precision (1), height (2), width (2)
      if (len < 7 || i + 9 > n) return std::nullopt;
      int h = be16(d + i + 5), w = be16(d + i + 7);
      if (w == 0) return std::nullopt;
      return PictureSize{w, h};  // a height of 0 is legal here (given later); decoding settles it
    }
    i += 2 + len;
  }
  return std::nullopt;
}

/// Copies a decoded surface into a new texture as RGBA bytes, top row first.
PictureResult toTexture(SDL_Surface* decoded, const PictureLimits& limits) {
  if (decoded->w <= 0 || decoded->h <= 0) return {nullptr, "picture does not decode (empty picture)"};
  if (!withinLimits(decoded->w, decoded->h, limits)) {
    return {nullptr, tooLargeText(decoded->w, decoded->h, limits)};
  }
  // RGBA32 names the format whose bytes in memory are R, G, B, A on either byte order
  // (ABGR8888 on little-endian), which is the layout of Rgba8.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return {nullptr, std::string("picture does not convert (") + SDL_GetError() + ")"};
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  if (SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) != 0) {
    return {nullptr, std::string("picture does not convert (") + SDL_GetError() + ")"};
  }
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  auto& dst = tex->mutableData();
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&dst[static_cast<size_t>(y) * rgba->w], src + static_cast<size_t>(y) * rgba->pitch, rowBytes);
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return {std::move(tex), {}};
}

}  // namespace

PictureFormat sniffPictureFormat(const void* data, size_t size) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* d = static_cast<const uint8_t*>(data);
  if (!d) return PictureFormat::Unknown;
  if (size >= 8 && std::memcmp(d, png, 8) == 0) return PictureFormat::Png;
  if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::Jpeg;
  return PictureFormat::Unknown;
}

std::optional<PictureSize> readPictureSize(const void* data, size_t size) {
  const auto* d = static_cast<const uint8_t*>(data);
  switch (sniffPictureFormat(data, size)) {
    case PictureFormat::Png:
      return pngSize(d, size);
    case PictureFormat::Jpeg:
      return jpegSize(d, size);
    case PictureFormat::Unknown:
      break;
  }
  return std::nullopt;
}

PictureResult decodePicture(const void* data, size_t size, const PictureLimits& limits) {
  if (size > limits.maxBytes) {
    return {nullptr, "picture file too large (" + std::to_string(size) + " bytes, limit " +
                         std::to_string(limits.maxBytes) + ")"};
  }
  PictureFormat format = sniffPictureFormat(data, size);
  if (format == PictureFormat::Unknown) return {nullptr, "not a PNG or JPEG picture"};
  auto declared = readPictureSize(data, size);
  if (!declared) return {nullptr, "picture does not decode (bad header)"};
  // Refuse before the decoder allocates anything for the declared size.
  if (!withinLimits(declared->width, declared->height, limits)) {
    return {nullptr, tooLargeText(declared->width, declared->height, limits)};
  }
  if (size > static_cast<size_t>(INT32_MAX)) return {nullptr, "picture file too large"};

  initDecoders();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return {nullptr, std::string("picture does not decode (") + SDL_GetError() + ")"};
  // The sniffed type, so that no other of SDL_image's decoders ever sees downloaded bytes.
  SurfacePtr decoded(IMG_LoadTyped_RW(rw, 1, format == PictureFormat::Png ? "PNG" : "JPG"));
  if (!decoded) return {nullptr, std::string("picture does not decode (") + IMG_GetError() + ")"};
  return toTexture(decoded.get(), limits);
}

PictureResult decodeSvg(const void* data, size_t size, float pixelsPerUnit, const PictureLimits& limits) {
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    return {nullptr, "bad pixels per unit for SVG: " + formatNumber(pixelsPerUnit)};
  }
  if (!data || size == 0) return {nullptr, "SVG is empty"};
  if (size > limits.maxBytes || size > static_cast<size_t>(INT32_MAX)) {
    return {nullptr,
            "SVG too large (" + std::to_string(size) + " bytes, limit " + std::to_string(limits.maxBytes) + ")"};
  }
  RwPtr rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (!rw) return {nullptr, std::string("SVG does not load (") + SDL_GetError() + ")"};
  // First at its natural size (100 pixels per unit by convention), which also gives that size.
  SurfacePtr natural(IMG_LoadSVG_RW(rw.get()));
  if (!natural || natural->w <= 0 || natural->h <= 0) {
    return {nullptr, std::string("SVG does not load (") + IMG_GetError() + ")"};
  }
  if (pixelsPerUnit == 100.0f) return toTexture(natural.get(), limits);

  const double scale = pixelsPerUnit / 100.0;
  long long w = std::max(1LL, std::llround(natural->w * scale));
  long long h = std::max(1LL, std::llround(natural->h * scale));
  if (!withinLimits(w, h, limits)) return {nullptr, tooLargeText(w, h, limits)};
  natural.reset();
  if (SDL_RWseek(rw.get(), 0, RW_SEEK_SET) != 0) {
    return {nullptr, std::string("SVG does not load (") + SDL_GetError() + ")"};
  }
  SurfacePtr sized(IMG_LoadSizedSVG_RW(rw.get(), static_cast<int>(w), static_cast<int>(h)));
  if (!sized) return {nullptr, std::string("SVG does not load (") + IMG_GetError() + ")"};
  return toTexture(sized.get(), limits);
}

PictureResult loadSvgFile(const std::string& path, float pixelsPerUnit, const PictureLimits& limits) {
  // Through SDL's streams, so art inside an APK loads as a file on the desktop does.
  if (!sdl::readStream(path, nullptr)) return {nullptr, "SVG file not found: " + path};
  std::string bytes;
  if (!sdl::readStream(path, &bytes)) return {nullptr, "SVG file unreadable: " + path};
  if (bytes.size() > limits.maxBytes) return {nullptr, "SVG too large: " + path};
  PictureResult r = decodeSvg(bytes.data(), bytes.size(), pixelsPerUnit, limits);
  if (r.ok()) {
    r.texture->setName(path);
  } else {
    r.error += ": " + path;
  }
  return r;
}

}  // namespace eng
