/*
 * Scales an ad's picture evenly into its authored frame.
 */
#include "platform/core/AdMark.h"

#include <algorithm>

namespace eng {

Vec2 AdMark::drawnSize(Vec2 natural) const {
  if (!(fitSize.x > 0 && fitSize.y > 0) || !(natural.x > 0 && natural.y > 0)) return natural;
  // The tighter side decides: 4 by 2 into a frame of 2 by 2 gives 0.5, so 2 by 1.
  float s = std::min(fitSize.x / natural.x, fitSize.y / natural.y);
  return {natural.x * s, natural.y * s};
}

ENG_COMPONENT(AdMark) { b.field("fitSize", &AdMark::fitSize).field("height", &AdMark::height); }

}  // namespace eng
