// The grid loader of zones AC and ACEnd: takes the promotion fields of the two records, downloads each
// zone's grid picture and registers one entry per zone.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

class LoadAdsInApp : public eng::Component {
 public:
  /// Fetched only by RequestFromServer(), which nothing in the game calls. Empty: "promo/feed.txt" on
  /// the maker's server.
  std::string LinkServer;

  void onCreate() override;

  /// Zone AC from positions 5 and 6 of the remote settings record.
  void ParseDataServer(const std::string& gifID1, const std::string& gifimg1);
  /// Zone ACEnd from positions 0 and 1 of the end record.
  void ParseDataServerEnd(const std::string& gifID1, const std::string& gifimg1);
  /// Loads the next zone AC item, resp. the first zone ACEnd item.
  void ParseDataGame();
  void ParseDataGameEnd();
  /// Fetches LinkServer as text and keeps the body; nothing more.
  void RequestFromServer();

  /// The body kept by RequestFromServer (tests).
  const std::string& jsonData() const { return JsonData; }

 private:
  eng::Task WaitForGetImage(std::string url);
  eng::Task WaitForGetImageEnd(std::string url);
  using PushFn = void (*)(const std::string&, const eng::SpritePtr&);
  /// Downloads a grid picture and registers it with `*id` through `push`; an error registers an
  /// empty entry.
  eng::Task fetchGrid(std::string url, const std::string* id, PushFn push);
  eng::Task WaitForRequestData(std::string url);

  std::string JsonData;
  std::vector<std::string> ListDatagame;
  std::vector<std::string> ListDatagameEnd;
  std::string linkID, linkImg;
  std::string linkIDEnd, linkImgEnd;
  int indexGame = 0;
};
