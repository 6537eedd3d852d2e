// The zone-B loader: fetches the zone-B feed at start, downloads the grid picture it names, cuts it
// into four quarters and registers one entry per store id.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

class LoadAdsInApp_ZoneB : public eng::Component {
 public:
  /// Address of the zone-B feed. Empty: "promo/zoneb.xml" on the maker's server; relative: on the
  /// maker's server.
  std::string LinkServer;

  void onCreate() override;
  void onStart() override;

  void RequestFromServer();
  /// Reads the feed text and starts the picture download.
  void ParseDataServer(const std::string& data);
  /// Takes the next store id and downloads picture link `aaa`, or with "NONE" registers it at once.
  void ParseDataGame(const std::string& aaa);
  /// Registers the current id with its quarter and moves on.
  void setImage();

  /// Read-only views of the state (tests).
  const std::string& jsonData() const { return JsonData; }
  const std::vector<std::string>& listDatagame() const { return ListDatagame; }
  int nextIndex() const { return indexGame; }

 private:
  eng::Task WaitForRequestData(std::string url);
  eng::Task WaitForGetImage(std::string url);

  std::string JsonData;
  std::vector<std::string> ListDatagame;
  std::vector<eng::SpritePtr> mSprites;
  std::string linkID;
  int indexGame = 0;
};
