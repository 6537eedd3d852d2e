// Fuzz target: SVG text rasterised as the game does it for its art and for creatives, with the
// default limits, at the natural size and at half of it. Nothing may crash or hang, and no
// rasterised picture may pass the limits.
#include <cstddef>
#include <cstdint>

#include "platform/sdl/Images.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
void check(const eng::PictureResult& r, const eng::PictureLimits& limits) {
  FUZZ_CHECK(r.ok() == r.error.empty());
  if (!r.ok()) return;
  const eng::Texture& t = *r.texture;
  FUZZ_CHECK(t.width() > 0 && t.height() > 0);
  FUZZ_CHECK(t.width() <= limits.maxWidth && t.height() <= limits.maxHeight);
  FUZZ_CHECK(t.data().size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const eng::PictureLimits limits;
  check(eng::decodeSvg(data, size, 100, limits), limits);
  check(eng::decodeSvg(data, size, 50, limits), limits);
  return 0;
}
