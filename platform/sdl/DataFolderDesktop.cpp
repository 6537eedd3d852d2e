// Desktop: the preference store stays where eng::defaultDataDir puts it (the XDG data folder).
#ifndef __ANDROID__
#include "platform/sdl/DataFolder.h"

namespace eng::sdl {

std::string playerDataDir() { return ""; }

}  // namespace eng::sdl
#endif
