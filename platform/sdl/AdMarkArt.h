// The "Ad" mark the game draws over every advertisement and promotion: a yellow pill with "Ad" in
// DejaVu Sans Bold, as SVG (the letters are the font's outlines, so no font is needed to draw it).
#pragma once
#include <cstddef>

namespace eng::sdl {

/// The mark's SVG text and its size in SVG pixels.
extern const char kAdMarkSvg[];
extern const size_t kAdMarkSvgSize;
constexpr float kAdMarkHeight = 76;

}  // namespace eng::sdl
