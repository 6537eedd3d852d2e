/*
 * Cuts centred sprites out of a downloaded picture, whole or by quarter, with quarterRect
 * supplying the pixel area of a quarter.
 */
#include "services/promo/GridPicture.h"

namespace promo {

eng::IntRect quarterRect(int width, int height, int k) {
  if (k < 0 || k > 3 || width < 0 || height < 0) return {};
  // For a 101 x 60 picture w is 50 and h is 30, so quarter 1 is {50, 30, 50, 30} and column 100 is
  // left out.
  int w = width / 2;
  int h = height / 2;
  int x = (k == 1 || k == 3) ? w : 0;
  int y = (k == 0 || k == 1) ? h : 0;
  return {x, y, w, h};
}

eng::SpritePtr wholeSprite(const eng::TexturePtr& picture) {
  if (!picture) return nullptr;
  return eng::Sprite::create(picture, {0, 0, picture->width(), picture->height()}, {0.5f, 0.5f},
                             kDownloadedPixelsPerUnit);
}

eng::SpritePtr quarterSprite(const eng::TexturePtr& picture, int k) {
  if (!picture || k < 0 || k > 3) return nullptr;
  return eng::Sprite::create(picture, quarterRect(picture->width(), picture->height(), k), {0.5f, 0.5f},
                             kDownloadedPixelsPerUnit);
}

}  // namespace promo
