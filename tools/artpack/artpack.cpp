// Rasterises the game's SVG art at build time, as the game would (eng::decodeSvg, SDL_image's
// rasteriser, 100 pixels per scene unit), and writes each picture packed (eng::packPicture) for the
// asset store to load without rasterising:
//
//     artpack ASSETS_DIR OUT_DIR      # ASSETS_DIR/art/a.svg -> OUT_DIR/art/a.svg.pix
//
// A packed file that already matches its SVG is left alone, and one whose SVG is gone is removed, so a
// rebuild only rasterises what changed. An SVG that does not rasterise gets no packed file (the game
// then reports it when it loads the SVG) and a warning here.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/sdl/Images.h"

namespace fs = std::filesystem;

namespace {

constexpr float kPixelsPerUnit = 100;

bool writeFile(const fs::path& file, const std::string& bytes) {
  fs::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);  // never a half-written file under the real name
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artpack ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path in = argv[1], out = argv[2];
  std::error_code ec;
  std::set<fs::path> wanted;
  int packed = 0, kept = 0, failed = 0;
  for (auto it = fs::recursive_directory_iterator(in, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    const fs::path rel = fs::relative(it->path(), in);
    fs::path target = out / rel;
    target += ".pix";
    std::string svg, old;
    if (!eng::readFile(it->path().string(), svg)) {
      std::fprintf(stderr, "artpack: cannot read %s\n", it->path().c_str());
      ++failed;
      continue;
    }
    wanted.insert(target);
    if (eng::readFile(target.string(), old) &&
        eng::unpackPicture(old.data(), old.size(), kPixelsPerUnit, svg.data(), svg.size()).ok()) {
      ++kept;
      continue;
    }
    eng::PictureResult r = eng::decodeSvg(svg.data(), svg.size(), kPixelsPerUnit);
    if (!r.ok()) {
      std::fprintf(stderr, "artpack: warning: %s: %s (not packed)\n", it->path().c_str(), r.error.c_str());
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    if (!writeFile(target, eng::packPicture(*r.texture, kPixelsPerUnit, svg.data(), svg.size()))) {
      std::fprintf(stderr, "artpack: cannot write %s\n", target.c_str());
      ++failed;
      continue;
    }
    ++packed;
  }
  if (ec) {
    std::fprintf(stderr, "artpack: cannot list %s: %s\n", in.c_str(), ec.message().c_str());
    return 1;
  }
  // Packed pictures of SVGs that are gone.
  std::vector<fs::path> gone;
  for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".pix" && !wanted.count(it->path())) {
      gone.push_back(it->path());
    }
  }
  for (auto& f : gone) fs::remove(f, ec);
  std::printf("artpack: %d packed, %d up to date\n", packed, kept);
  return failed ? 1 : 0;
}
