#include "platform/sdl/Images.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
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

std::string checkSize(long long w, long long h, const PictureLimits& l) {
  if (!withinLimits(w, h, l)) return tooLargeText(w, h, l);
  if (w * h > l.maxPixels) {
    return "picture too large (" + sizeText(w, h) + ", limit " + std::to_string(l.maxPixels) + " pixels)";
  }
  return {};
}

/// Empty when every PNG chunk (length, type, data, CRC) lies inside the bytes received.
std::string pngChunksFit(const uint8_t* d, size_t n) {
  size_t i = 8;
  bool first = true;
  while (i < n) {
    if (n - i < 12) return "picture does not decode (PNG chunk cut short)";
    uint32_t len = be32(d + i);
    if (len > 0x7fffffffu || len > n - i - 12) {
      return "picture does not decode (PNG chunk of " + std::to_string(len) + " bytes, only " +
             std::to_string(n - i - 12) + " left)";
    }
    if (first && (std::memcmp(d + i + 4, "IHDR", 4) != 0 || len != 13)) {
      return "picture does not decode (bad header)";
    }
    first = false;
    bool end = std::memcmp(d + i + 4, "IEND", 4) == 0;
    i += 12 + len;
    if (end) break;  // bytes after the end are never read
  }
  if (first) return "picture does not decode (bad header)";
  return {};
}

/// Empty when the chunks (which fit, see above) hold image data and end with IEND: the decoder reads up to
/// the end chunk, so without one it would read on past the last byte.
std::string pngComplete(const uint8_t* d, size_t n) {
  bool data = false;
  for (size_t i = 8; i + 12 <= n;) {
    const uint8_t* type = d + i + 4;
    if (std::memcmp(type, "IEND", 4) == 0) {
      if (!data) return "picture does not decode (PNG without image data)";
      return {};
    }
    data = data || std::memcmp(type, "IDAT", 4) == 0;
    i += 12 + be32(d + i);
  }
  return "picture does not decode (PNG without its end chunk)";
}

/// The scans of a JPEG, counted by walking its marker segments and the coded data between them.
/// libjpeg decodes every scan over the whole picture, so a progressive file of many tiny scans costs
/// minutes however few its bytes.
int jpegScans(const uint8_t* d, size_t n) {
  int scans = 0;
  size_t i = 2;  // past SOI
  while (i + 1 < n) {
    if (d[i] != 0xFF) {  // coded data
      ++i;
      continue;
    }
    const uint8_t m = d[i + 1];
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // a stuffed 0xFF, markers without a length
      i += 2;
      continue;
    }
    if (m == 0xD9 || i + 4 > n) break;  // end of picture
    if (m == 0xDA) ++scans;
    i += 2 + be16(d + i + 2);  // a scan's coded data follows its header and is walked byte by byte
  }
  return scans;
}

// As many scans as libjpeg-turbo's own tools allow; an ordinary progressive JPEG has about ten.
constexpr int kMaxJpegScans = 500;

/// A stream over bytes in memory whose reads past the end say so and fill what is missing with 0xFF.
/// SDL_image's PNG reader does not look at how much a read returned: at the end of the data it took what
/// was left in its buffer and could read the same chunk for ever. libpng refuses 0xFF wherever it reads
/// (a chunk length past 2^31, a deflate block of the reserved type), so a decode that runs out of data
/// fails at once; the JPEG reader sees the short read and ends the picture there.
SDL_RWops* boundedStream(const void* data, size_t size) {
  struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at;
  };
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new Bytes{static_cast<const uint8_t*>(data), size, 0};
  rw->size = [](SDL_RWops* c) { return static_cast<Sint64>(static_cast<Bytes*>(c->hidden.unknown.data1)->size); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto* b = static_cast<Bytes*>(c->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b->at)
                                                                    : static_cast<Sint64>(b->size);
    if (offset > static_cast<Sint64>(b->size) || offset < -static_cast<Sint64>(b->size)) return SDL_SetError("bad seek");
    Sint64 to = base + offset;
    if (to < 0 || to > static_cast<Sint64>(b->size)) return SDL_SetError("seek past the end");
    b->at = static_cast<size_t>(to);
    return to;
  };
  rw->read = [](SDL_RWops* c, void* out, size_t size, size_t count) -> size_t {
    auto* b = static_cast<Bytes*>(c->hidden.unknown.data1);
    if (size == 0 || count == 0) return 0;
    const size_t want = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const size_t got = std::min(want, b->size - b->at);
    std::memcpy(out, b->data + b->at, got);
    b->at += got;
    if (got < want && want != SIZE_MAX) std::memset(static_cast<uint8_t*>(out) + got, 0xFF, want - got);
    return got / size;
  };
  rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* c) {
    delete static_cast<Bytes*>(c->hidden.unknown.data1);
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

// ---- SVG header ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Where the root <svg element starts, past the prolog (declaration, comments, doctype) within the
/// first few KiB; npos when the first element is anything else.
size_t svgStart(const char* s, size_t n) {
  size_t i = 0;
  if (n >= 3 && static_cast<uint8_t>(s[0]) == 0xEF && static_cast<uint8_t>(s[1]) == 0xBB &&
      static_cast<uint8_t>(s[2]) == 0xBF) {
    i = 3;
  }
  const size_t window = std::min(n, size_t{4096});
  const std::string_view text(s, window);
  while (i < window) {
    while (i < window && isSpace(s[i])) ++i;
    if (i >= window || s[i] != '<') return std::string::npos;
    std::string_view rest = text.substr(i);
    size_t skip = std::string_view::npos;
    if (rest.starts_with("<?")) {
      skip = rest.find("?>");
      if (skip != std::string_view::npos) skip += 2;
    } else if (rest.starts_with("<!--")) {
      skip = rest.find("-->");
      if (skip != std::string_view::npos) skip += 3;
    } else if (rest.starts_with("<!")) {
      skip = rest.find('>');
      if (skip != std::string_view::npos) skip += 1;
    } else {
      if (rest.size() > 4 && rest.starts_with("<svg") && (isSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
        return i;
      }
      return std::string::npos;
    }
    if (skip == std::string_view::npos) return std::string::npos;
    i += skip;
  }
  return std::string::npos;
}

bool svgTag(const char* s, size_t n) { return s && svgStart(s, n) != std::string::npos; }

/// The attributes of the <svg> start tag, by name.
std::map<std::string, std::string> svgAttributes(const char* s, size_t n) {
  std::map<std::string, std::string> out;
  size_t i = svgStart(s, n);
  if (i == std::string::npos) return out;
  i += 4;
  while (i < n) {
    while (i < n && isSpace(s[i])) ++i;
    if (i >= n || s[i] == '>' || s[i] == '/') break;
    size_t nameStart = i;
    while (i < n && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
    std::string name(s + nameStart, i - nameStart);
    while (i < n && isSpace(s[i])) ++i;
    if (i >= n || s[i] != '=') continue;  // an attribute without a value
    ++i;
    while (i < n && isSpace(s[i])) ++i;
    if (i >= n || (s[i] != '"' && s[i] != '\'')) break;
    char quote = s[i++];
    size_t valueStart = i;
    while (i < n && s[i] != quote) ++i;
    if (i >= n) break;
    out.emplace(std::move(name), std::string(s + valueStart, i - valueStart));
    ++i;
  }
  return out;
}

/// A number at the front of `v` (leading spaces skipped); advances `v` past it.
std::optional<double> leadingNumber(std::string_view& v) {
  while (!v.empty() && (isSpace(v.front()) || v.front() == ',')) v.remove_prefix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double x = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  if (ec != std::errc() || !std::isfinite(x)) return std::nullopt;
  v.remove_prefix(static_cast<size_t>(end - v.data()));
  return x;
}

/// A length in CSS pixels (96 per inch, as the rasteriser counts); empty for relative units.
std::optional<double> svgLength(const std::string& text) {
  std::string_view v(text);
  auto x = leadingNumber(v);
  if (!x || *x <= 0) return std::nullopt;
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  static const std::pair<const char*, double> units[] = {{"", 1},           {"px", 1},          {"pt", 96.0 / 72},
                                                         {"pc", 16},        {"in", 96},         {"cm", 96 / 2.54},
                                                         {"mm", 96 / 25.4}};
  for (const auto& [unit, factor] : units) {
    if (v == unit) return *x * factor;
  }
  return std::nullopt;
}

std::optional<PictureSize> svgSize(const char* s, size_t n) {
  auto attrs = svgAttributes(s, n);
  auto get = [&](const char* name) -> std::optional<double> {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::nullopt : svgLength(it->second);
  };
  std::optional<double> w = get("width"), h = get("height"), vbW, vbH;
  if (auto it = attrs.find("viewBox"); it != attrs.end()) {
    std::string_view v(it->second);
    auto x = leadingNumber(v), y = leadingNumber(v), vw = leadingNumber(v), vh = leadingNumber(v);
    if (x && y && vw && vh && *vw > 0 && *vh > 0) {
      vbW = vw;
      vbH = vh;
    }
  }
  // One side given: the other follows the view box's shape.
  if (w && !h && vbW) h = *w * *vbH / *vbW;
  if (h && !w && vbW) w = *h * *vbW / *vbH;
  if (!w || !h) {
    if (!vbW) return std::nullopt;
    w = vbW;
    h = vbH;
  }
  auto px = [](double v) { return static_cast<int>(std::clamp(std::ceil(v - 1e-6), 1.0, 1e9)); };
  return PictureSize{px(*w), px(*h)};
}

/// `size` scaled down, keeping its shape, to fit within maxW x maxH (0: no bound on that side).
PictureSize fitInside(PictureSize size, int maxW, int maxH) {
  double scale = 1;
  if (maxW > 0 && size.width > maxW) scale = std::min(scale, static_cast<double>(maxW) / size.width);
  if (maxH > 0 && size.height > maxH) scale = std::min(scale, static_cast<double>(maxH) / size.height);
  if (scale >= 1) return size;
  return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
          std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

/// Rasterises at exactly `target` pixels; the caller has checked the size.
PictureResult rasteriseSvg(const void* data, size_t size, PictureSize target, const PictureLimits& limits) {
  RwPtr rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (!rw) return {nullptr, std::string("SVG does not load (") + SDL_GetError() + ")"};
  SurfacePtr sized(IMG_LoadSizedSVG_RW(rw.get(), target.width, target.height));
  if (!sized) return {nullptr, std::string("SVG does not load (") + IMG_GetError() + ")"};
  return toTexture(sized.get(), limits);
}

/// The pixel size decodeSvg() rasterises SVG text at, checked against `limits`; the error when none.
std::string svgSizeAt(const void* data, size_t size, float pixelsPerUnit, const PictureLimits& limits,
                      PictureSize& out) {
  const char* text = static_cast<const char*>(data);
  if (!svgTag(text, size)) return "SVG does not load (no <svg> element)";
  auto natural = svgSize(text, size);
  if (!natural) return "SVG declares no size";
  const double scale = pixelsPerUnit / 100.0;
  long long w = std::max(1LL, std::llround(natural->width * scale));
  long long h = std::max(1LL, std::llround(natural->height * scale));
  if (std::string e = checkSize(w, h, limits); !e.empty()) return e;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return {};
}

// ---- packed pictures ----

constexpr char kPackedMagic[4] = {'Q', 'P', 'I', 'C'};
// Version 2: the runs below, compressed by zstd (5.3 MB of runs came to 1.4 MB for the whole game).
constexpr uint32_t kPackedVersion = 2;
constexpr int kPackedLevel = 9;
constexpr size_t kPackedHeader = 56;
constexpr uint32_t kRunFlag = 0x80000000u;
// Shorter stretches of one colour cost less as they are than as a run.
constexpr size_t kMinRun = 3;

uint64_t le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint32_t le32(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t floatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

}  // namespace

uint64_t hashBytes(const void* data, size_t size) {
  // Eight bytes a step, each folded in with a multiply and a shift, in four lanes that do not wait on
  // one another: fast enough to check a whole picture's pixels as it loads, and it sees any flipped
  // or moved byte.
  const auto* p = static_cast<const uint8_t*>(data);
  constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
  auto fold = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * k;
    return h ^ (h >> 29);
  };
  uint64_t lane[4] = {k ^ size, k + 1, k + 2, k + 3};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int l = 0; l < 4; ++l) lane[l] = fold(lane[l], le64(p + i + 8 * l));
  uint64_t h = lane[0];
  for (int l = 1; l < 4; ++l) h = fold(h, lane[l]);
  for (; i + 8 <= size; i += 8) h = fold(h, le64(p + i));
  uint64_t tail = 0;
  for (size_t j = size; j > i; --j) tail = (tail << 8) | p[j - 1];
  h = fold(h, tail ^ (size * 0xC2B2AE3D27D4EB4Full));
  return h ^ (h >> 32);
}

std::string packPicture(const Texture& t, float pixelsPerUnit, const void* source, size_t sourceSize) {
  const std::vector<Rgba8>& px = t.data();
  const size_t n = px.size();
  std::string payload;
  payload.reserve(n);
  auto bytesOf = [&](size_t from, size_t count) {
    payload.append(reinterpret_cast<const char*>(px.data() + from), count * 4);
  };
  size_t literalFrom = 0;
  auto flushLiterals = [&](size_t upTo) {
    while (literalFrom < upTo) {
      size_t count = std::min(upTo - literalFrom, size_t{0x7fffffff});
      put32(payload, static_cast<uint32_t>(count));
      bytesOf(literalFrom, count);
      literalFrom += count;
    }
  };
  size_t i = 0;
  while (i < n) {
    size_t j = i + 1;
    while (j < n && j - i < 0x7fffffff && px[j] == px[i]) ++j;
    if (j - i >= kMinRun) {
      flushLiterals(i);
      put32(payload, kRunFlag | static_cast<uint32_t>(j - i));
      bytesOf(i, 1);
      literalFrom = j;
    }
    i = j;
  }
  flushLiterals(n);
  std::string runs = std::move(payload);
  payload.assign(ZSTD_compressBound(runs.size()), '\0');
  const size_t packedRuns = ZSTD_compress(payload.data(), payload.size(), runs.data(), runs.size(), kPackedLevel);
  if (ZSTD_isError(packedRuns)) return {};
  payload.resize(packedRuns);

  std::string out(kPackedMagic, 4);
  put32(out, kPackedVersion);
  put32(out, static_cast<uint32_t>(t.width()));
  put32(out, static_cast<uint32_t>(t.height()));
  put32(out, floatBits(pixelsPerUnit));
  put32(out, 0);
  put64(out, sourceSize);
  put64(out, hashBytes(source, sourceSize));
  put64(out, payload.size());
  put64(out, hashBytes(payload.data(), payload.size()));
  out += payload;
  return out;
}

std::string checkPacked(const void* packed, size_t packedSize, float pixelsPerUnit, const void* source,
                        size_t sourceSize, PictureSize& out) {
  const auto* d = static_cast<const uint8_t*>(packed);
  if (!d || packedSize < kPackedHeader || std::memcmp(d, kPackedMagic, 4) != 0) return "not a packed picture";
  if (le32(d + 4) != kPackedVersion) return "packed picture of version " + std::to_string(le32(d + 4));
  if (le32(d + 20) != 0) return "packed picture with unknown flags";
  if (le32(d + 16) != floatBits(pixelsPerUnit)) return "packed at another scale";
  if (le64(d + 24) != sourceSize || le64(d + 32) != hashBytes(source, sourceSize)) {
    return "packed from another version of the SVG";
  }
  PictureSize want;
  if (std::string e = svgSizeAt(source, sourceSize, pixelsPerUnit, {}, want); !e.empty()) return e;
  if (le32(d + 8) != static_cast<uint32_t>(want.width) || le32(d + 12) != static_cast<uint32_t>(want.height)) {
    return "packed at " + sizeText(le32(d + 8), le32(d + 12)) + ", the SVG asks for " +
           sizeText(want.width, want.height);
  }
  out = want;
  return {};
}

std::string unpackPixels(const void* packed, size_t packedSize, PictureSize size, std::vector<Rgba8>& out) {
  static_assert(sizeof(Rgba8) == 4 && alignof(Rgba8) == 1, "pixels are stored as four bytes");
  const auto* d = static_cast<const uint8_t*>(packed);
  if (!d || packedSize < kPackedHeader || std::memcmp(d, kPackedMagic, 4) != 0) return "not a packed picture";
  // The size is the one checkPacked() took: a file changed since then is refused, not trusted.
  if (le32(d + 8) != static_cast<uint32_t>(size.width) || le32(d + 12) != static_cast<uint32_t>(size.height)) {
    return "packed at " + sizeText(le32(d + 8), le32(d + 12)) + ", not " + sizeText(size.width, size.height);
  }
  const uint8_t* compressed = d + kPackedHeader;
  const size_t compressedSize = packedSize - kPackedHeader;
  if (le64(d + 40) != compressedSize) return "packed picture cut short or overlong";
  if (le64(d + 48) != hashBytes(compressed, compressedSize)) return "packed picture damaged";
  const size_t total = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  // Runs never take more than four bytes a pixel (and one count); a frame that says more is refused
  // before anything is allocated for it.
  const unsigned long long runsSize = ZSTD_getFrameContentSize(compressed, compressedSize);
  if (runsSize == ZSTD_CONTENTSIZE_ERROR || runsSize == ZSTD_CONTENTSIZE_UNKNOWN || runsSize > total * 4 + 8) {
    return "packed picture damaged";
  }
  std::string runs(static_cast<size_t>(runsSize), '\0');
  if (ZSTD_decompress(runs.data(), runs.size(), compressed, compressedSize) != runs.size()) {
    return "packed picture damaged";
  }
  const auto* p = reinterpret_cast<const uint8_t*>(runs.data());
  const size_t payloadSize = runs.size();
  // Appended run by run into reserved room: every pixel is written once, never zeroed first.
  out.clear();
  out.reserve(total);
  size_t i = 0;
  while (out.size() < total) {
    if (payloadSize - i < 4) return "packed picture damaged";
    const uint32_t op = le32(p + i);
    i += 4;
    const size_t count = op & ~kRunFlag;
    if (count == 0 || count > total - out.size()) return "packed picture damaged";
    if (payloadSize - i < ((op & kRunFlag) ? 4 : count * 4)) return "packed picture damaged";
    const auto* from = reinterpret_cast<const Rgba8*>(p + i);
    if (op & kRunFlag) {
      out.insert(out.end(), count, *from);
      i += 4;
    } else {
      out.insert(out.end(), from, from + count);
      i += count * 4;
    }
  }
  if (i != payloadSize) return "packed picture damaged";
  return {};
}

PictureResult unpackPicture(const void* packed, size_t packedSize, float pixelsPerUnit, const void* source,
                            size_t sourceSize) {
  PictureSize size;
  if (std::string e = checkPacked(packed, packedSize, pixelsPerUnit, source, sourceSize, size); !e.empty()) {
    return {nullptr, e};
  }
  std::vector<Rgba8> pixels;
  if (std::string e = unpackPixels(packed, packedSize, size, pixels); !e.empty()) return {nullptr, e};
  return {std::make_shared<Texture>(size.width, size.height, std::move(pixels)), {}};
}

PictureFormat sniffPictureFormat(const void* data, size_t size) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* d = static_cast<const uint8_t*>(data);
  if (!d) return PictureFormat::Unknown;
  if (size >= 8 && std::memcmp(d, png, 8) == 0) return PictureFormat::Png;
  if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::Jpeg;
  if (svgTag(reinterpret_cast<const char*>(d), size)) return PictureFormat::Svg;
  return PictureFormat::Unknown;
}

std::optional<PictureSize> readPictureSize(const void* data, size_t size) {
  const auto* d = static_cast<const uint8_t*>(data);
  switch (sniffPictureFormat(data, size)) {
    case PictureFormat::Png:
      return pngSize(d, size);
    case PictureFormat::Jpeg:
      return jpegSize(d, size);
    case PictureFormat::Svg:
      return svgSize(reinterpret_cast<const char*>(d), size);
    case PictureFormat::Unknown:
      break;
  }
  return std::nullopt;
}

std::string checkPicture(const void* data, size_t size, const PictureLimits& limits) {
  if (size > limits.maxBytes || size > static_cast<size_t>(INT32_MAX)) {
    return "picture file too large (" + std::to_string(size) + " bytes, limit " + std::to_string(limits.maxBytes) +
           ")";
  }
  PictureFormat format = sniffPictureFormat(data, size);
  if (format == PictureFormat::Unknown || (format == PictureFormat::Svg && !limits.svg)) {
    return limits.svg ? "not a PNG, JPEG or SVG picture" : "not a PNG or JPEG picture";
  }
  const auto* d = static_cast<const uint8_t*>(data);
  if (format == PictureFormat::Png) {
    // A chunk that claims more bytes than arrived makes the decoder wait on data that never comes.
    if (std::string e = pngChunksFit(d, size); !e.empty()) return e;
  }
  auto declared = readPictureSize(data, size);
  if (!declared) return format == PictureFormat::Svg ? "SVG declares no size" : "picture does not decode (bad header)";
  // Refuse before the decoder allocates anything for the declared size.
  if (std::string e = checkSize(declared->width, declared->height, limits); !e.empty()) return e;
  if (format == PictureFormat::Png) return pngComplete(d, size);
  if (format == PictureFormat::Jpeg) {
    if (int scans = jpegScans(d, size); scans > kMaxJpegScans) {
      return "picture does not decode (JPEG of " + std::to_string(scans) + " scans, limit " +
             std::to_string(kMaxJpegScans) + ")";
    }
  }
  return {};
}

PictureSize decodedPictureSize(const void* data, size_t size, const PictureLimits& limits) {
  auto declared = readPictureSize(data, size);
  if (!declared) return {};
  if (sniffPictureFormat(data, size) == PictureFormat::Svg) {
    return fitInside(*declared, limits.fitWidth, limits.fitHeight);
  }
  if (declared->height == 0) declared->height = limits.maxHeight;
  return *declared;
}

void initPictureDecoders() { initDecoders(); }

void endDecoderThread() { SDL_TLSCleanup(); }

PictureResult decodePicture(const void* data, size_t size, const PictureLimits& limits) {
  if (std::string e = checkPicture(data, size, limits); !e.empty()) return {nullptr, std::move(e)};
  PictureFormat format = sniffPictureFormat(data, size);
  if (format == PictureFormat::Svg) {
    PictureSize declared = *readPictureSize(data, size);
    PictureSize target = fitInside(declared, limits.fitWidth, limits.fitHeight);
    return rasteriseSvg(data, size, target, limits);
  }

  initDecoders();
  SDL_RWops* rw = boundedStream(data, size);
  if (!rw) return {nullptr, std::string("picture does not decode (") + SDL_GetError() + ")"};
  // The sniffed format's own loader: IMG_LoadTyped_RW would still hand bytes that its own test does not
  // take for that format to any other decoder that claims them (a "JPEG" holding "<svg" is rasterised
  // as SVG at whatever size it declares).
  RwPtr src(rw);
  SurfacePtr decoded(format == PictureFormat::Png ? IMG_LoadPNG_RW(src.get()) : IMG_LoadJPG_RW(src.get()));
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
  PictureSize target;
  if (std::string e = svgSizeAt(data, size, pixelsPerUnit, limits, target); !e.empty()) return {nullptr, std::move(e)};
  return rasteriseSvg(data, size, target, limits);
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
