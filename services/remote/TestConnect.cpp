#include "services/remote/TestConnect.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/net/Web.h"
#include "services/remote/ServerLink.h"

void TestConnect::onCreate() {
  gameObject().keepAcrossScenes();
  remote::defaultServerLink(world(), LinkProbe, "probe.html");
}

void TestConnect::onUpdate() {
  if (Tested) return;
  Tested = true;
  startTask(checkInternetConnection());
}

eng::Task TestConnect::checkInternetConnection() {
  bool ok = false;
  if (auto* http = world().service<eng::net::Web>()) {
    eng::net::RequestOptions opts = http->defaults();
    // Authored data may hold anything: keep the bound between 0.1 s and an hour.
    float seconds = std::clamp(std::isfinite(probeTimeout) ? probeTimeout : 10.0f, 0.1f, 3600.0f);
    auto total = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0f));
    opts.totalTimeout = total;
    opts.connectTimeout = std::min(opts.connectTimeout, total);
    // Only the outcome counts: the body is read and dropped, however large the page.
    auto req = http->getDiscard(remote::serverLink(world(), LinkProbe), opts);
    auto& done = co_await req;
    ok = done.ok();
  }
  Connected = ok;
  invoke("ActiveTest", kProbePause);
}

void TestConnect::ActiveTest() { Tested = false; }

bool TestConnect::InternetConnect() {
  auto* device = world().service<eng::Device>();
  if (device && device->networkReachable()) return true;
  Connected = false;
  return false;
}

ENG_COMPONENT(TestConnect) {
  // Connected is no setting: it starts false and only probes and readers of reachability write it.
  b.field("LinkProbe", &TestConnect::LinkProbe)
      .field("probeTimeout", &TestConnect::probeTimeout)
      .method("ActiveTest", &TestConnect::ActiveTest);
}
