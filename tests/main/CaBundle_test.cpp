// The game's CA bundle: packed with the assets at build time from the system's certificates, and
// given with --ca-bundle it is read through SDL's streams and checks the maker's server in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "main/Runner.h"
#include "net/NetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/sdl/FileStreams.h"
#include "tools/dev-server/DevServer.h"

namespace {

// The APK's copy is the system's own list, made by the build (Android has none libcurl can read).
TEST(CaBundle, TheBuildPacksTheSystemsCertificatesAsAnAsset) {
  std::string packed, system;
  ASSERT_TRUE(eng::sdl::readStreamFile(std::string(GAME_BUILD_ASSETS) + "/certs/ca-certificates.crt", packed));
  ASSERT_TRUE(eng::sdl::readStreamFile("/etc/ssl/certs/ca-certificates.crt", system));
  EXPECT_EQ(packed, system);
  EXPECT_EQ(packed.rfind("-----BEGIN CERTIFICATE-----", 0), 0u);
}

class CaBundleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::setCapture(true);
    eng::Log::clear();
    ASSERT_TRUE(nettest::makeCertificate(dir.path(), "dev", "IP:127.0.0.1"))
        << "the openssl tool makes the test certificate";
    server = std::make_unique<devsrv::DevServer>(
        GAME_SERVER_DIR, devsrv::DevServer::Tls{(dir / "dev.pem").string(), (dir / "dev.key").string()});
    ASSERT_TRUE(server->start()) << server->error();
  }
  void TearDown() override { eng::Log::setEcho(false); }
  /// The splash headless for two seconds against the HTTPS server; its connectivity probe is the request.
  int splash(const std::string& caBundle) {
    game::RunOptions o;
    o.headless = true;
    o.mute = true;
    o.frames = 120;
    o.scene = "Splash";
    o.dataDir = (dir / "data").string();
    o.serverUrl = server->url("");
    o.caBundle = caBundle;
    return game::runGame(o);
  }
  nettest::TempDir dir;
  std::unique_ptr<devsrv::DevServer> server;
};

// The probe reaches the server only when the handshake trusted it: with the server's own certificate
// as the bundle, and not with the system's list or the packed copy of it.
TEST_F(CaBundleRun, TheGameTrustsTheServerThroughItsBundle) {
  ASSERT_EQ(splash((dir / "dev.pem").string()), 0);
  EXPECT_GE(server->requestCount("/probe.html"), 1);

  server->resetCounts();
  ASSERT_EQ(splash(""), 0);
  ASSERT_EQ(splash(std::string(GAME_BUILD_ASSETS) + "/certs/ca-certificates.crt"), 0);
  EXPECT_EQ(server->requestCount("/probe.html"), 0);

  // A bundle that cannot be read stops the game before it starts, as a bad option does; the command
  // line's --ca-bundle is the same setting.
  EXPECT_EQ(splash((dir / "none.pem").string()), 2);
  std::vector<std::string> args = {
      "game", "--headless", "--mute", "--frames", "1", "--ca-bundle", (dir / "none.pem").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_EQ(game::runMain(static_cast<int>(argv.size()), argv.data()), 2);
  EXPECT_EQ(server->requestCount("/probe.html"), 0);
}

}  // namespace
