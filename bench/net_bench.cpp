// What network work costs the frame. HttpsFrames/<store>: HTTPS requests to a loopback server whose
// certificate is checked against the system's 140-odd CA certificates (with the server's own added),
// given as a file (the desktop's store) or as bytes (Android's). Each "frame" is the game thread's
// share: starting the requests due in it and polling the client; between frames the thread sleeps a
// millisecond. One text request first, then five probes one after another, as the game's start does.
// Reports the longest frame (the goal: none over 20 ms) and the requests that ended well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "net/NetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "tools/dev-server/DevServer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Server {
  nettest::TempDir dir;
  std::unique_ptr<devsrv::DevServer> server;
  std::string bundle;  // the system's certificates and the server's
  bool ok = false;
  Server() {
    nettest::writeFile(dir / "root/hello.txt", "hello");
    if (!nettest::makeCertificate(dir.path(), "cert", "IP:127.0.0.1")) return;
    bundle = nettest::readFile("/etc/ssl/certs/ca-certificates.crt") + nettest::readFile(dir / "cert.pem");
    nettest::writeFile(dir / "bundle.pem", bundle);
    server = std::make_unique<devsrv::DevServer>(
        dir / "root", devsrv::DevServer::Tls{(dir / "cert.pem").string(), (dir / "cert.key").string()});
    ok = server->start();
  }
};

void BM_HttpsFrames(benchmark::State& state, bool inMemory) {
  eng::Log::setEcho(false);
  Server srv;
  if (!srv.ok) {
    state.SkipWithError("no openssl tool or no TLS server");
    return;
  }
  double worst = 0;
  int good = 0, asked = 0;
  for (auto _ : state) {
    eng::net::ClientSettings s;
    if (inMemory)
      s.caBundle = srv.bundle;
    else
      s.caBundlePath = (srv.dir / "bundle.pem").string();
    eng::net::HttpClient http(s);
    std::vector<eng::net::HttpRequestPtr> done;
    eng::net::HttpRequestPtr current;
    int left = 6;
    double longest = 0;
    for (int frame = 0; frame < 20000 && (left > 0 || current); ++frame) {
      auto t0 = Clock::now();
      if (!current && left > 0) {
        current =
            left == 6 ? http.getText(srv.server->url("/hello.txt")) : http.getDiscard(srv.server->url("/hello.txt"));
        --left;
        ++asked;
      }
      http.poll();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (current && current->done()) {
        good += current->ok();
        current.reset();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worst = std::max(worst, longest);
    state.SetIterationTime(longest / 1000.0);
  }
  state.counters["longest_frame_ms"] = worst;
  state.counters["ok_of_asked"] = asked ? static_cast<double>(good) / asked : 0;
}
BENCHMARK_CAPTURE(BM_HttpsFrames, file, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_HttpsFrames, memory, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
