// The connectivity probe: fetches a probe page again and again for the whole run and keeps the one
// flag that online-only content reads.
#pragma once
#include <string>

#include "platform/core/Object.h"

class TestConnect : public eng::Component {
 public:
  /// True after the last probe succeeded; false after a failed one, or once a reader found no network.
  /// Starts false and is no scene setting.
  bool Connected = false;
  /// Address of the probe page. Empty: "probe.html" on the maker's server; relative: on the maker's server.
  std::string LinkProbe;
  /// Seconds a probe may take in all (kept within 0.1 to 3600) before it counts as failed, so that a
  /// probe that never answers cannot stop the cycle.
  float probeTimeout = 10;

  void onCreate() override;
  void onUpdate() override;

  /// Clears Tested, so that the next frame starts the next probe (timed call).
  void ActiveTest();
  /// Asks network reachability: with none, clears Connected and returns false; otherwise returns true.
  bool InternetConnect();

  /// A probe is in flight or waiting out its pause (tests).
  bool tested() const { return Tested; }

  static constexpr float kProbePause = 1.5f;

 private:
  eng::Task checkInternetConnection();

  bool Tested = false;
};
