// Fuzz target: a downloaded PNG or JPEG as the web client decodes it, with the game's picture limits.
// Built twice (fuzz_png, fuzz_jpeg) with a corpus and dictionary of each format. Nothing may crash,
// hang or allocate beyond the limits, and a decoded picture keeps them.
#include <cstddef>
#include <cstdint>

#include "platform/sdl/Images.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const eng::PictureLimits limits;  // what a request gets unless it asks otherwise
  eng::PictureResult r = eng::decodePicture(data, size, limits);
  FUZZ_CHECK(r.ok() == r.error.empty());
  if (!r.ok()) return 0;
  const eng::Texture& t = *r.texture;
  FUZZ_CHECK(t.width() > 0 && t.height() > 0);
  FUZZ_CHECK(t.width() <= limits.maxWidth && t.height() <= limits.maxHeight);
  FUZZ_CHECK(t.data().size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()));
  FUZZ_CHECK(size <= limits.maxBytes);
  auto declared = eng::readPictureSize(data, size);
  FUZZ_CHECK(declared && declared->width == t.width());
  return 0;
}
