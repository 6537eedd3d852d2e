// The remote settings: fetches the remote settings record at start and the end record 3 seconds later,
// keeps the settings for the loading scene and the privacy button, and hands the promotion fields to
// the feed loader and the single-picture loader.
#pragma once
#include <string>

#include "platform/core/Object.h"

class LoadRemotePolicy : public eng::Component {
 public:
  enum class ParentsControl { Off = 0, On = 1 };
  enum class PolicyControl { Off = 0, On = 1 };

  /// Address of the remote settings record. Empty: "remote/settings.txt" on the maker's server;
  /// relative: on the maker's server.
  std::string LinkServer;
  /// Address of the end record. Empty: "remote/end.txt" on the maker's server.
  std::string LinkServerForEnd;
  int loadTime = 5;
  int showTime = 2;
  int caseToUse = 2;
  ParentsControl BtPrivacyShow = ParentsControl::Off;
  PolicyControl PolicyShow = PolicyControl::On;

  void onCreate() override;
  void onStart() override;

  /// Timed call, 3 seconds after start: requests the end record, once.
  void delayEndDownload();
  void RequestFromServer();
  void RequestFromServer2();
  /// Reads a remote settings record, resp. an end record, and applies what it yields.
  void ParseDataServer(const std::string& data);
  void ParseDataServerEnd(const std::string& data);

  /// The body of the last record received (tests).
  const std::string& stringDataJson() const { return StringDataJson; }

  static constexpr float kEndRecordDelay = 3;

 private:
  eng::Task WaitForRequestData(std::string url);
  eng::Task WaitForRequestData2(std::string url);
  /// Downloads a record and hands its body to `parse`; an error answer leaves everything as it was.
  eng::Task fetchRecord(std::string url, void (LoadRemotePolicy::*parse)(const std::string&));

  std::string StringDataJson;
};
