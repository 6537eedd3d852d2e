// Addresses on the maker's server: settings and record links may be given relative to it
// (AppConfig::serverUrl), so the same records work on any host and port.
#pragma once
#include <string>

namespace eng {
class World;
}

namespace remote {

/// `link` as it stands when it names its own scheme ("https://..."); otherwise `link` joined to
/// `base` with one "/" between them. Empty stays empty, and without a base a relative link is kept
/// as it is (its request then fails as a bad address).
std::string serverLink(const std::string& base, const std::string& link);

/// serverLink() against the world's AppConfig::serverUrl.
std::string serverLink(const eng::World& world, const std::string& link);

/// Gives an empty address setting its default: `path` on the maker's server. Left empty when the run
/// has no server address.
void defaultServerLink(const eng::World& world, std::string& setting, const std::string& path);

}  // namespace remote
