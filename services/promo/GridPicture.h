// Sprites made from downloaded pictures: the whole picture, or one quarter of a 2 x 2 grid picture.
// Every such sprite has its pivot at the centre and 100 picture pixels per scene unit.
#pragma once
#include "platform/core/Texture.h"

namespace promo {

inline constexpr float kDownloadedPixelsPerUnit = 100;

/// Quarter k of a w x h grid picture, y counted from the bottom: 0 upper-left, 1 upper-right,
/// 2 lower-left, 3 lower-right. Halves are rounded down, so an odd last column or row is in no
/// quarter. Empty for k outside 0..3.
eng::IntRect quarterRect(int width, int height, int k);

/// A sprite of the whole picture; null without a picture.
eng::SpritePtr wholeSprite(const eng::TexturePtr& picture);

/// A sprite of quarter k; null without a picture or for k outside 0..3.
eng::SpritePtr quarterSprite(const eng::TexturePtr& picture, int k);

}  // namespace promo
