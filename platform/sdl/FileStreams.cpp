#include "platform/sdl/FileStreams.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace eng::sdl {

namespace {
struct CloseRw {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
}  // namespace

bool readStream(const std::string& file, std::string* bytes) {
  if (file.empty()) return false;
  std::unique_ptr<SDL_RWops, CloseRw> rw(SDL_RWFromFile(file.c_str(), "rb"));
  if (!rw) return false;
  Sint64 size = SDL_RWsize(rw.get());
  if (size < 0) return false;
  if (!bytes) return true;
  bytes->clear();
  // The size is only a hint (a folder opened as a file claims an absurd one): reserve a sane amount
  // and read until the stream ends.
  constexpr Sint64 kMaxReserve = 64 << 20;
  if (size > 0) bytes->reserve(static_cast<size_t>(std::min(size, kMaxReserve)));
  char buf[64 * 1024];
  for (;;) {
    size_t got = SDL_RWread(rw.get(), buf, 1, sizeof buf);
    if (got == 0) break;
    bytes->append(buf, got);
  }
  // SDL_RWread gives 0 at the end and on an error alike; a short file is an error.
  return static_cast<Sint64>(bytes->size()) >= size;
}

bool readStreamFile(const std::string& file, std::string& bytes) { return readStream(file, &bytes); }

}  // namespace eng::sdl
