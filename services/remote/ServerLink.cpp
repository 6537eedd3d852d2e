/*
 * Completes relative addresses with the server address from the configuration; a world without a
 * configuration counts as having an empty one.
 */
#include "services/remote/ServerLink.h"

#include "platform/core/Config.h"
#include "platform/core/World.h"

namespace remote {

namespace {
bool hasScheme(const std::string& link) {
  size_t sep = link.find("://");
  return sep != std::string::npos && sep > 0 && link.find_first_of("/?#") > sep;
}

std::string baseOf(const eng::World& world) {
  auto* config = world.service<eng::AppConfig>();
  return config ? config->serverUrl : std::string();
}
}  // namespace

std::string serverLink(const std::string& base, const std::string& link) {
  if (link.empty() || hasScheme(link) || base.empty()) return link;
  size_t baseEnd = base.find_last_not_of('/');
  size_t linkStart = link.find_first_not_of('/');
  std::string joined = base.substr(0, baseEnd == std::string::npos ? 0 : baseEnd + 1);
  joined += '/';
  if (linkStart != std::string::npos) joined += link.substr(linkStart);
  return joined;
}

std::string serverLink(const eng::World& world, const std::string& link) { return serverLink(baseOf(world), link); }

void defaultServerLink(const eng::World& world, std::string& setting, const std::string& path) {
  if (!setting.empty()) return;
  std::string base = baseOf(world);
  if (!base.empty()) setting = serverLink(base, path);
}

}  // namespace remote
