// A single promotion picture in an authored scene: decides once, at creation, whether to show the
// first or the end picture, and opens its game's store page on request.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/BuiltinComponents.h"

class LoadXmlImage;
class TestConnect;

class XmlImage : public eng::Component {
 public:
  /// Where the picture is displayed.
  eng::Ref<eng::SpriteRenderer> myXmlImage;
  /// Set: the first picture; clear: the end picture.
  bool isFirst = false;

  void onCreate() override;

  /// Removes this object for good, then opens the store page of its picture's game.
  void gotoLink();
  /// Removes this object for good.
  void DestroyXmlImage();

 private:
  eng::Ref<LoadXmlImage> loadXmlImage;
  eng::Ref<TestConnect> Testconnect;
};
