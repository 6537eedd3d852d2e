// Fuzz target: the promotion fields of the two remote records as the record reader hands them on, to
// the zone-AC grid loader and to the single-picture loader (ParseDataServer and ParseDataServerEnd of
// each), in the real game with the project's development server on loopback serving server/. The
// input holds up to four fields split at line breaks: grid ids, grid link, end grid ids, end grid
// link; the picture loaders take link and id from the same fields. Every request is run to its end.
// Nothing may crash, a zone's registry keeps its length, and only plain store ids are ever kept.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main/Runtime.h"
#include "platform/core/Log.h"
#include "services/promo/AppInAppGetter.h"
#include "services/promo/LoadAdsInApp.h"
#include "services/promo/LoadXmlImage.h"
#include "services/promo/StoreLink.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tools/dev-server/DevServer.h"

namespace {

struct Served {
  devsrv::DevServer server{FUZZ_SERVER_DIR};
  game::Runtime* rt = nullptr;
  Served() {
    eng::Log::setEcho(false);
    FUZZ_CHECK(server.start());
    // Links that name another host go to the loopback server too (as a proxy), never out.
    const std::string proxy = server.url("");
    setenv("http_proxy", proxy.c_str(), 1);
    setenv("https_proxy", proxy.c_str(), 1);
    setenv("all_proxy", proxy.c_str(), 1);
    unsetenv("no_proxy");
    game::RuntimeOptions o;
    o.dataDir = ":memory:";
    o.serverUrl = server.url("/");
    rt = new game::Runtime(o);  // kept for the whole run, like the server
  }
};

std::vector<std::string> fields(std::string_view text) {
  std::vector<std::string> f;
  while (f.size() < 3) {
    size_t nl = text.find('\n');
    if (nl == std::string_view::npos) break;
    f.emplace_back(text.substr(0, nl));
    text.remove_prefix(nl + 1);
  }
  f.emplace_back(text);
  f.resize(4);
  return f;
}

void checkIds(const std::string& list) {
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string_view piece(list.data() + start, (comma == std::string::npos ? list.size() : comma) - start);
    FUZZ_CHECK(piece.empty() || promo::isPlainStoreId(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void checkZone(const AppInAppGetter::Slots& slots, int length, int pushes) {
  FUZZ_CHECK(length >= 0 && slots.size() == static_cast<size_t>(length));
  FUZZ_CHECK(pushes >= 0 && pushes <= length);
  for (const auto& s : slots)
    if (s) checkIds(s->GetLink());
}

void settle(game::Runtime& rt) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (rt.http.running() > 0 && std::chrono::steady_clock::now() < until) {
    rt.world.step(1.0f / 60.0f);
    if (rt.http.running() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  FUZZ_CHECK(rt.http.running() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Served served;
  game::Runtime& rt = *served.rt;
  AppInAppGetter::resetForTests();
  auto errors = rt.world.loadSceneJson(
      R"({"objects": [{"name": "LoadAdsApp", "components": [{"type": "LoadAdsInApp"}, {"type": "LoadXmlImage"}]}]})",
      "fuzz.json", "Fuzz");
  FUZZ_CHECK(errors.empty());
  eng::GameObject* o = rt.world.find("LoadAdsApp");
  auto* grid = o->get<LoadAdsInApp>();
  auto* single = o->get<LoadXmlImage>();

  auto f = fields(std::string_view(reinterpret_cast<const char*>(data), size));
  grid->ParseDataServer(f[0], f[1]);
  grid->ParseDataServerEnd(f[2], f[3]);
  single->ParseDataServer(f[1], f[0]);
  single->ParseDataServerEnd(f[3], f[2]);
  settle(rt);
  // The tiles ask for the next item; it must stay within the list.
  for (int i = 0; i < 3; ++i) {
    grid->ParseDataGame();
    grid->ParseDataGameEnd();
    settle(rt);
  }

  checkZone(AppInAppGetter::games_zoneAC, AppInAppGetter::LengthZoneAC, AppInAppGetter::pushCountZoneAC());
  checkZone(AppInAppGetter::games_zoneACEnd, AppInAppGetter::LengthZoneACEnd, AppInAppGetter::pushCountZoneACEnd());
  for (const std::string* id : {&single->GooglePlayId, &single->GooglePlayIdEnd})
    FUZZ_CHECK(id->empty() || promo::isPlainStoreId(*id));

  for (eng::GameObject* r : std::vector<eng::GameObject*>(rt.world.roots())) rt.world.destroy(r);
  rt.world.step(0);
  eng::Log::clear();
  return 0;
}
