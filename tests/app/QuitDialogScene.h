// A scene with the services object, a camera with FullScreen, the quit dialog with its two layouts and
// tiles, and the terms popups, built for the shell's tests. The probe is authored disabled, so a test
// sets the flag the dialog and the tiles read.
#pragma once
#include <memory>
#include <string>

#include "ads/MyAdsManager.h"
#include "services/promo/AppInAppGetter.h"
#include "services/remote/TestConnect.h"
#include "support/FakeAds.h"
#include "support/Harness.h"

namespace test {

struct QuitDialogOptions {
  bool enableBanner = true;
  bool withDialog = true;
  bool withServices = true;
  bool xmlTems = false;
  bool terms = false;
  /// Extra objects (JSON, each followed by a comma).
  std::string extra;
};

// Where the dialog's buttons and tiles stand (world units).
inline constexpr eng::Vec2 kNo1{-3, -2}, kYes1{-1.5f, -2}, kRate{0, -2}, kNo2{1.5f, -2}, kYes2{3, -2};
inline constexpr eng::Vec2 kImg1{-2, 1}, kImg2{2, 1};

inline std::string button(const char* name, eng::Vec2 at, const char* mess) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": [{"type": "BoxCollider2D", "size": [0.8, 0.8]},
           {"type": "PressButtonInDialogQuit", "mess": ")" + mess + R"(", "OJReceive": "DialogQuit"}]})";
}

inline std::string tile(const char* name, eng::Vec2 at) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "components": [{"type": "SpriteRenderer"},
           {"type": "BoxCollider2D", "size": [1.5, 1.5]}, {"type": "AppInAppAdsZoneB"}]})";
}

inline std::string quitDialogScene(const QuitDialogOptions& o = {}) {
  std::string s = R"({"objects": [)";
  if (o.withServices)
    s += R"({"name": "LoadAdsApp", "components": [{"type": "TestConnect", "enabled": false}]},)";
  s += R"({"name": "Ads", "components": [{"type": "MyAdsManager"}]},)";
  s += R"({"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "aspect": 0},
         {"type": "FullScreen", "EnableBanner": )" +
       std::string(o.enableBanner ? "true" : "false") + R"(, "DialogQuit": )" +
       (o.withDialog ? "\"DialogQuit\"" : "null") + "}]},";
  if (o.xmlTems) s += R"({"name": "xmlTems"},)";
  if (o.terms)
    s += R"({"name": "TermOfUse1", "components": [{"type": "TermOfUse"}]},
            {"name": "TermOfUse2", "components": [{"type": "TermOfUse"}]},)";
  s += o.extra;
  if (o.withDialog) {
    s += R"({"name": "DialogQuit", "active": false, "components": [{"type": "DialogQuit",
        "rateButt": "DialogQuit/rateButt", "bg1": "DialogQuit/bg1", "bg2": "DialogQuit/bg2",
        "frames": "DialogQuit/frames", "no1": "DialogQuit/no1", "yes1": "DialogQuit/yes1",
        "no2": "DialogQuit/no2", "yes2": "DialogQuit/yes2", "img1": "DialogQuit/img1", "img2": "DialogQuit/img2"}],
      "children": [{"name": "bg1"}, {"name": "bg2"}, {"name": "frames"},)" +
         button("no1", kNo1, "ContinueGame") + "," + button("yes1", kYes1, "QuitGame") + "," +
         button("rateButt", kRate, "MoreGame") + "," + button("no2", kNo2, "ContinueGame") + "," +
         button("yes2", kYes2, "QuitGame") + "," + tile("img1", kImg1) + "," + tile("img2", kImg2) + "]},";
  }
  s += R"({"name": "End"}]})";
  return s;
}

inline eng::SpritePtr pictureSprite(int w = 40, int h = 20) {
  return eng::Sprite::create(std::make_shared<eng::Texture>(w, h), {0, 0, w, h}, {0.5f, 0.5f}, 100);
}

/// Fills zone B with `n` games "com.example.g0" and on, each with a picture of its own.
inline void fillZoneB(int n) {
  AppInAppGetter::SetLengthGameZoneB(n);
  for (int i = 0; i < n; ++i) AppInAppGetter::PushGame_ZoneB("com.example.g" + std::to_string(i), pictureSprite());
}

/// The harness with the fake ad network and a fresh run-wide state.
struct ShellGame {
  ShellGame() {
    MyAdsManager::resetForTests();
    AppInAppGetter::resetForTests();
    auto owned = std::make_unique<eng::ads::FakeAds>();
    ads = owned.get();
    h.rt->setAds(std::move(owned));
    h.device.setReachable(true);
  }
  ~ShellGame() {
    MyAdsManager::resetForTests();
    AppInAppGetter::resetForTests();
  }
  void load(const QuitDialogOptions& o = {}, bool online = true) {
    h.loadJson(quitDialogScene(o));
    if (auto* probe = eng::componentOf<TestConnect>(h.find("LoadAdsApp"))) probe->Connected = online;
    h.step();
  }
  void setOnline(bool on) { eng::componentOf<TestConnect>(h.find("LoadAdsApp"))->Connected = on; }
  eng::GameObject* dialog() { return h.path("DialogQuit"); }
  bool shown(const char* child) { return h.path(std::string("DialogQuit/") + child)->activeSelf(); }

  test::Harness h;
  eng::ads::FakeAds* ads = nullptr;
};

}  // namespace test
