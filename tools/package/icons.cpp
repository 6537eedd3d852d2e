// Draws the desktop icons from the game's own art: the happy puppy on a rounded sky tile, written once
// as SVG and rasterised from that SVG as the game rasterises its art (eng::decodeSvg), so the scalable
// icon and the PNGs are the same picture:
//
//     icons ART_SVG OUT_DIR     # OUT_DIR/hicolor/scalable/apps/quillamere.svg, .../NxN/apps/quillamere.png
#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Assets.h"
#include "platform/sdl/Images.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 256;    // the SVG icon's own size
constexpr int kPuppy = 216;   // the art's longer side on the tile
constexpr int kSizes[] = {48, 64, 128, 256};

/// Where the <svg> start tag begins and ends (one past its '>'); false when there is none.
bool svgStartTag(const std::string& art, size_t& begin, size_t& end) {
  for (size_t at = art.find("<svg"); at != std::string::npos; at = art.find("<svg", at + 4)) {
    const char next = at + 4 < art.size() ? art[at + 4] : '\0';
    if (std::isalnum(static_cast<unsigned char>(next)) || next == '_') continue;  // <svgfoo>
    const size_t close = art.find('>', at);
    if (close == std::string::npos) return false;
    begin = at;
    end = close + 1;
    return true;
  }
  return false;
}

/// The four numbers of the view box of an <svg> start tag; false when it has none.
bool viewBoxOf(const std::string& tag, double (&box)[4]) {
  const std::string key = "viewBox=\"";
  const size_t from = tag.find(key);
  if (from == std::string::npos) return false;
  const size_t to = tag.find('"', from + key.size());
  if (to == std::string::npos) return false;
  std::string list = tag.substr(from + key.size(), to - from - key.size());
  for (char& c : list) c = c == ',' ? ' ' : c;
  std::istringstream in(list);
  for (double& v : box) {
    if (!(in >> v)) return false;
  }
  std::string rest;
  return !(in >> rest);
}

/// The tile with the art's drawing inside it, or an error text.
std::string iconSvg(const std::string& art, std::string& error) {
  size_t tagBegin = 0, begin = 0;
  if (!svgStartTag(art, tagBegin, begin)) {
    error = "no <svg> element";
    return {};
  }
  double box[4];
  if (!viewBoxOf(art.substr(tagBegin, begin - tagBegin), box)) {
    error = "the <svg> element has no view box";
    return {};
  }
  const double x = box[0], y = box[1], w = box[2], h = box[3];
  const size_t end = art.rfind("</svg>");
  if (w <= 0 || h <= 0 || end == std::string::npos || end < begin) {
    error = "the <svg> element is empty or not closed";
    return {};
  }
  const double s = kPuppy / std::max(w, h);
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSide << "\" height=\"" << kSide << "\" viewBox=\"0 0 "
      << kSide << ' ' << kSide << "\">\n"
      << "<defs>\n<linearGradient id=\"iconsky\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">\n"
      << "<stop offset=\"0\" stop-color=\"#86cdfb\"/>\n<stop offset=\"1\" stop-color=\"#fff4dd\"/>\n"
      << "</linearGradient>\n</defs>\n"
      << "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"52\" fill=\"url(#iconsky)\"/>\n"
      << "<g transform=\"translate(" << kSide / 2.0 - s * (x + w / 2) << ' ' << kSide / 2.0 - s * (y + h / 2) << ") scale("
      << s << ")\">" << art.substr(begin, end - begin) << "</g>\n</svg>\n";
  return out.str();
}

bool writeText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool writePng(const fs::path& file, const eng::Texture& t) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Texture rows are top row first, as a surface's are.
  auto* pixels = const_cast<eng::Rgba8*>(t.data().data());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, t.width(), t.height(), 32, t.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icons ART_SVG OUT_DIR\n");
    return 2;
  }
  const fs::path out = fs::path(argv[2]) / "hicolor";
  std::string art, error;
  if (!eng::readFile(argv[1], art)) {
    std::fprintf(stderr, "icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string svg = iconSvg(art, error);
  if (svg.empty()) {
    std::fprintf(stderr, "icons: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!writeText(out / "scalable/apps/quillamere.svg", svg)) {
    std::fprintf(stderr, "icons: cannot write the SVG icon under %s\n", out.c_str());
    return 1;
  }
  for (int size : kSizes) {
    eng::PictureResult r = eng::decodeSvg(svg.data(), svg.size(), 100.0f * size / kSide);
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    if (!r.ok() || r.texture->width() != size || r.texture->height() != size) {
      std::fprintf(stderr, "icons: the %s icon does not rasterise%s%s\n", dir.c_str(), r.ok() ? "" : ": ",
                   r.error.c_str());
      return 1;
    }
    if (!writePng(out / dir / "apps/quillamere.png", *r.texture)) {
      std::fprintf(stderr, "icons: cannot write the %s icon: %s\n", dir.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
