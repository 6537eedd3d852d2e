// The single-picture loader: downloads the first and the end promotion picture named by the two
// records and keeps them with their store ids for XmlImage.
#pragma once
#include <string>

#include "platform/core/Object.h"

class LoadXmlImage : public eng::Component {
 public:
  /// Store id of the game of the first picture (empty when the record's id is not a plain store id).
  std::string GooglePlayId;
  std::string imageLink;
  /// The first picture once downloaded; null before, or when the download failed.
  eng::SpritePtr mySprite;
  std::string GooglePlayIdEnd;
  std::string imageLinkEnd;
  eng::SpritePtr mySpriteEnd;
  /// Not read: this loader fetches only the two pictures the records name.
  std::string LinkServer;
  std::string LinkServerEnd;

  void onCreate() override;

  /// The first picture: keeps the id and link, then downloads the picture.
  void ParseDataServer(const std::string& parsedImageLink, const std::string& idTogo);
  /// The same for the end picture.
  void ParseDataServerEnd(const std::string& parsedImageLink, const std::string& idTogo);

 private:
  eng::Task WaitForGetImage(std::string url);
  eng::Task WaitForGetImageEnd(std::string url);
  /// Downloads a picture into `*into`; an error leaves it as it was.
  eng::Task fetchPicture(std::string url, eng::SpritePtr* into);
};
