// A place on the item-finding table: authored tinted, lit up when its item has settled in it.
#pragma once
#include "platform/core/World.h"

class ItemFind : public eng::Component {
 public:
  /// Opaque white: the authored tint goes.
  void Finish();
};
