/*
 * Checks each link's scheme, then either passes it to SDL at once or, with the gate on, parks it
 * in a single slot. A parked link leaves through takeGatedLink(), and handOn() runs the scheme
 * check again before it goes out.
 */
#include "platform/device/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace eng {

bool GameDevice::allowedLink(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "market" && scheme != "https" && scheme != "http") return false;
  // No control characters or spaces: a link is one token handed to the system as it is.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool GameDevice::openLink(const std::string& url) {
  if (!allowedLink(url)) {
    Log::line("Refused to open link: " + url);
    return false;
  }
  opened_.push_back(url);
  Log::line("Open link: " + url);
  if (!gate_) {
    handOn(url);
    return true;
  }
  if (gated_) {
    Log::line("Link dropped, a grown-up is already asked for " + *gated_);
    return true;
  }
  gated_ = url;
  return true;
}

std::optional<std::string> GameDevice::takeGatedLink() {
  std::optional<std::string> r;
  // Swapping with an empty optional also frees the slot, so the next openLink() can park a link.
  r.swap(gated_);
  return r;
}

bool GameDevice::handOn(const std::string& url) {
  if (!allowedLink(url)) return false;
  handedOn_.push_back(url);
  if (!headless_ && SDL_OpenURL(url.c_str()) != 0) {
    Log::line(std::string("Cannot open link: ") + SDL_GetError());
    return false;
  }
  Log::line("Link opened: " + url);
  return true;
}

bool GameDevice::networkReachable() {
  // Tests whether an override is set, not its value, so an override of false also wins.
  if (reachable_) return *reachable_;
  return network_->reachable();
}

}  // namespace eng
