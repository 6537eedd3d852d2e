/*
 * Holds a badge as SVG text built into the program: a faint black pill 3 units lower as a shadow,
 * a yellow outlined pill painted over it, and letters stored as path outlines, so drawing them
 * needs no font.
 */
#include "platform/sdl/AdMarkArt.h"

namespace eng::sdl {

// Written by tools/promo-art --mark, which takes the letters from the font.
const char kAdMarkSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="136" height="76" viewBox="0 0 136 76">
<rect x="3" y="6" width="130" height="67" rx="33" fill="#000000" opacity="0.25"/>
<rect x="3" y="3" width="130" height="67" rx="33" fill="#ffd23f" stroke="#5a3b2e" stroke-width="5"/>
<path transform="translate(23 60.5)" fill="#5a3b2e" d="M 34.2 -8.5 L 15.4 -8.5 L 12.4 0.0 L 0.3 0.0 L 17.6 -46.7 L 31.9 -46.7 L 49.2 0.0 L 37.1 0.0 L 34.2 -8.5 Z M 18.4 -17.2 L 31.2 -17.2 L 24.8 -35.7 L 18.4 -17.2 Z M 78.7 -29.9 L 78.7 -48.6 L 90.0 -48.6 L 90.0 0.0 L 78.7 0.0 L 78.7 -5.1 Q 76.4 -2.0 73.6 -0.5 Q 70.8 0.9 67.2 0.9 Q 60.7 0.9 56.6 -4.2 Q 52.4 -9.4 52.4 -17.5 Q 52.4 -25.6 56.6 -30.7 Q 60.7 -35.8 67.2 -35.8 Q 70.8 -35.8 73.6 -34.4 Q 76.4 -32.9 78.7 -29.9 Z M 71.3 -7.2 Q 74.9 -7.2 76.8 -9.8 Q 78.7 -12.5 78.7 -17.5 Q 78.7 -22.5 76.8 -25.1 Q 74.9 -27.7 71.3 -27.7 Q 67.8 -27.7 65.9 -25.1 Q 64.0 -22.5 64.0 -17.5 Q 64.0 -12.5 65.9 -9.8 Q 67.8 -7.2 71.3 -7.2 Z"/>
</svg>)svg";
// The array's size includes the literal's closing NUL, so one is taken off; sizeof gives the
// text's length only while kAdMarkSvg is an array, not a pointer.
const size_t kAdMarkSvgSize = sizeof kAdMarkSvg - 1;

}  // namespace eng::sdl
