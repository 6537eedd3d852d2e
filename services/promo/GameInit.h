// One promoted entry of the registry: a store id text and its picture.
#pragma once
#include <string>

#include "platform/core/Texture.h"

class GameInit {
 public:
  GameInit() = default;
  GameInit(std::string linkNew, eng::SpritePtr sprite);

  /// In zones AC and ACEnd the comma-separated store ids of a grid picture; in zone B one store id;
  /// empty for an entry whose picture failed to download.
  std::string link;
  /// The whole grid picture (zones AC, ACEnd) or one quarter of it (zone B); shared with every display
  /// that shows it.
  eng::SpritePtr imgShow;

  const std::string& GetLink() const { return link; }
  const eng::SpritePtr& GetImage() const { return imgShow; }
  void SetLink(const std::string& s) { link = s; }
  void SetImage(const eng::SpritePtr& img) { imgShow = img; }
  void ShowInfo() const {}
};
