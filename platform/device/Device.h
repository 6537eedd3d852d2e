// Device services: open a link, quit, network reachability, the authoring-environment flag.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/NetworkWatch.h"

namespace eng {

class Device {
 public:
  virtual ~Device() = default;
  /// Asks for a store page ("market://...") or a web page to open, and returns at once. Only the
  /// schemes the game uses (market, https, http) are taken; any other link is refused with a log
  /// line. Returns whether the link was taken (it may still wait for a grown-up, see GameDevice).
  virtual bool openLink(const std::string& url) = 0;
  /// Ends the program at the end of the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Some network interface other than loopback is up.
  virtual bool networkReachable() = 0;
  /// Whether the game runs inside the authoring environment (never in the game itself).
  virtual bool isEditor() const = 0;
};

/// The game's device: links through SDL's own call (never a shell); headless, links are recorded and
/// logged but go nowhere. Every link asked for is recorded and logged at the call, as it was asked.
/// With the link gate on, it then waits for the runner, which shows the grown-up gate after the frame
/// and hands it on only after a right answer; with the gate off it is handed on at once.
class GameDevice : public Device {
 public:
  explicit GameDevice(bool headless) : headless_(headless), network_(std::make_unique<NetworkWatch>()) {}
  bool openLink(const std::string& url) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  bool networkReachable() override;
  bool isEditor() const override { return editor_; }

  // For tests and the headless runner.
  void setReachable(std::optional<bool> r) { reachable_ = r; }
  /// Watches the network through `query` instead of the system's interface list (tests).
  void watchNetwork(NetworkWatch::Query query) { network_ = std::make_unique<NetworkWatch>(std::move(query)); }
  NetworkWatch& networkWatch() { return *network_; }
  void setEditor(bool e) { editor_ = e; }
  /// Every link taken by openLink(), in order, whether it was handed on or not.
  const std::vector<std::string>& openedLinks() const { return opened_; }
  void clearQuit() { quit_ = false; }

  /// Whether links wait for a grown-up (off unless turned on; the window runner turns it on).
  void setLinkGate(bool on) { gate_ = on; }
  bool linkGate() const { return gate_; }
  /// The link waiting for the gate, taken once. One gate at a time: while one waits, a further link
  /// asked for in the same frame is logged and dropped.
  std::optional<std::string> takeGatedLink();
  /// Hands a link to the system: SDL_OpenURL, or headless only the record and the log line
  /// "Link opened: URL". Returns whether it went.
  bool handOn(const std::string& url);
  /// Every link handed to the system, in order.
  const std::vector<std::string>& handedOnLinks() const { return handedOn_; }

  /// The scheme check shared by every path that opens a link.
  static bool allowedLink(const std::string& url);

 private:
  bool headless_;
  bool quit_ = false;
  bool editor_ = false;
  bool gate_ = false;
  std::optional<bool> reachable_;
  std::unique_ptr<NetworkWatch> network_;
  std::vector<std::string> opened_;
  std::vector<std::string> handedOn_;
  std::optional<std::string> gated_;
};

}  // namespace eng
