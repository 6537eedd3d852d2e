/*
 * Picks the per-user data folder from the environment, with the password database as a fallback
 * for the home folder.
 */
#include "platform/prefs/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace eng {

namespace {

std::filesystem::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path defaultDataDir(const std::string& appName) {
  std::filesystem::path base;
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    std::filesystem::path home = homeDir();
    // Without this return the base would be the relative .local/share, under whatever the working
    // directory is.
    if (home.empty()) return {};
    base = home / ".local" / "share";
  }
  std::filesystem::path dir = base / appName;
  std::error_code ec;
  // With an error_code a filesystem failure does not throw, and the path is returned either way.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace eng
