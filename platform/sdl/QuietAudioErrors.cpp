#include "platform/sdl/QuietAudioErrors.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace eng::sdl {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
void silent(const char*, int, const char*, int, const char*, ...) {}
using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
}  // namespace

void quietAudioLibraryErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  // SDL loads the same library by the same name, so the handler set here is the one it uses. The
  // handle stays open for the run.
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set) set(&silent);
}
#else
void quietAudioLibraryErrors() {}
#endif

}  // namespace eng::sdl
