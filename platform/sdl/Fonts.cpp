#include "platform/sdl/Fonts.h"

#include "platform/sdl/FileStreams.h"

namespace eng::sdl {

std::vector<std::string> fontFiles(const std::vector<std::string>& assetRoots, const std::string& name) {
  std::vector<std::string> files;
  // TTF_OpenFont reads through SDL's streams, so a relative path also reads the APK's assets.
  const std::string font = "fonts/" + name;
  for (const auto& root : assetRoots) files.push_back(root.empty() ? font : root + "/" + font);
  files.push_back("/usr/share/fonts/truetype/dejavu/" + name);
  return files;
}

std::string firstFont(const std::vector<std::string>& assetRoots, const std::string& name) {
  for (const auto& f : fontFiles(assetRoots, name))
    if (readStream(f, nullptr)) return f;
  return {};
}

}  // namespace eng::sdl
