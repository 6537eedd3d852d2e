// A headless game wired to a development server on loopback, for the remote-settings and promotion
// tests: the real frame loop, the real web client, the maker's server serving a folder.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/Config.h"
#include "services/promo/AppInAppGetter.h"
#include "support/Harness.h"
#include "tools/dev-server/DevServer.h"

namespace served {

namespace fs = std::filesystem;

/// The project's own server folder.
inline fs::path projectServerDir() { return GAME_SERVER_DIR; }

/// A copy of the project's server folder in the harness's temporary folder, so a test can change
/// or add files without touching the real one.
inline fs::path copyOfServerDir(const test::Harness& h) {
  fs::path dir = fs::path(h.tempDir()) / "server";
  fs::copy(projectServerDir(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// The services object as the splash scene holds it; `extra` adds settings or components.
inline std::string servicesScene(const std::string& components) {
  return R"({"objects": [{"name": "LoadAdsApp", "components": [)" + components + "]}]}";
}

/// Harness + server. The server's address becomes the run's AppConfig::serverUrl.
class ServedGame : public ::testing::Test {
 protected:
  explicit ServedGame(fs::path root = {}) : root_(std::move(root)) {}

  void SetUp() override {
    AppInAppGetter::resetForTests();
    if (root_.empty()) root_ = copyOfServerDir(h);
    server = std::make_unique<devsrv::DevServer>(root_);
    ASSERT_TRUE(server->start()) << server->error();
    h.world.service<eng::AppConfig>()->serverUrl = server->url("/");
  }
  void TearDown() override {
    if (server) server->stop();
    AppInAppGetter::resetForTests();
  }

  /// Steps 1/60 s frames, with a short real pause between them so that loopback answers can arrive,
  /// until done() holds; false when it does not within `realSeconds` of real time.
  template <class F>
  bool stepUntil(F done, double realSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Steps `seconds` of game time the same way.
  void runFor(float seconds) {
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Steps the same way until the game time reaches `t` seconds.
  void runUntilTime(double t) {
    while (h.world.time() < t) {
      h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  /// Whether the client has no request left running.
  bool idle() { return h.rt->http.running() == 0; }

  fs::path root() const { return root_; }

  test::Harness h;
  std::unique_ptr<devsrv::DevServer> server;

 private:
  fs::path root_;
};

}  // namespace served
