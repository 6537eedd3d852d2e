// Marks its object's sprite as an advertisement or a promotion: the device layer draws the "Ad" mark
// over the picture's top-left corner whenever it draws the picture, whatever the picture is, and fits
// the picture into the authored frame so that a creative of any size stays where the scene put it.
#pragma once
#include "platform/core/BuiltinComponents.h"

namespace eng {

class AdMark : public Component {
 public:
  /// Above 0 in both: the object's sprite is drawn as large as fits in this size (world units before
  /// the object's scale), keeping its shape, centred where it would stand. 0: its own size.
  Vec2 fitSize{0, 0};
  /// Height of the mark in world units (the view is 6 high); never more than half the picture's.
  float height = 0.3f;

  /// The size the object's sprite is drawn at for a picture of `natural` size (world units before
  /// the object's scale).
  Vec2 drawnSize(Vec2 natural) const;
};

}  // namespace eng
