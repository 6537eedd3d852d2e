// Device services: open a link, quit, network reachability, the authoring-environment flag.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Device {
 public:
  virtual ~Device() = default;
  /// Opens a store page ("market://...") or a web page. Only the schemes the game uses (market, https,
  /// http) are opened; any other link is refused with a log line. Returns whether it was handed on.
  virtual bool openLink(const std::string& url) = 0;
  /// Ends the program at the end of the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Some network interface other than loopback is up.
  virtual bool networkReachable() = 0;
  /// Whether the game runs inside the authoring environment (never in the game itself).
  virtual bool isEditor() const = 0;
};

/// The game's device: links through SDL's own call (never a shell); headless, links are recorded and logged.
class GameDevice : public Device {
 public:
  explicit GameDevice(bool headless) : headless_(headless) {}
  bool openLink(const std::string& url) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  bool networkReachable() override;
  bool isEditor() const override { return editor_; }

  // For tests and the headless runner.
  void setReachable(std::optional<bool> r) { reachable_ = r; }
  void setEditor(bool e) { editor_ = e; }
  const std::vector<std::string>& openedLinks() const { return opened_; }
  void clearQuit() { quit_ = false; }

  /// The scheme check shared by every path that opens a link.
  static bool allowedLink(const std::string& url);

 private:
  bool headless_;
  bool quit_ = false;
  bool editor_ = false;
  std::optional<bool> reachable_;
  std::vector<std::string> opened_;
};

}  // namespace eng
