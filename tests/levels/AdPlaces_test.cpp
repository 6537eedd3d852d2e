// Every ad and promotion the scenes show carries the game's "Ad" mark and a frame it is drawn in,
// and no promotion frame lies over a button the child can see with it (the success displays, the
// end menus of level 7, the menu's tile). The house ads' own marks are tested with the ad service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/AdMark.h"
#include "play/hints/Shapes.h"
#include "services/promo/XmlImage.h"
#include "support/Harness.h"

namespace {

struct Box {
  float x0, y0, x1, y1;
};

bool under(const eng::GameObject* o, const std::string& name) {
  for (; o; o = o->parent())
    if (o->name() == name) return true;
  return false;
}

bool has(const eng::GameObject& o, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (o.getByType(t)) return true;
  return false;
}

class AdPlaces : public ::testing::TestWithParam<std::string> {};

TEST_P(AdPlaces, EveryPromotionIsMarkedAndCoversNoButton) {
  test::Harness h;
  h.load(GetParam());
  std::vector<std::pair<std::string, Box>> frames;
  struct Button {
    std::string path;
    Box box;
    bool round;
  };
  std::vector<Button> buttons;
  h.world.forEachObject([&](eng::GameObject& o) {
    bool promo = has(o, {"AppInAppAds", "AppInAppAdsZoneB", "XmlImage"});
    if (auto* x = o.get<XmlImage>()) {
      ASSERT_TRUE(x->myXmlImage) << o.path();
      EXPECT_NE(x->myXmlImage->gameObject().get<eng::AdMark>(), nullptr) << o.path() << ": its picture has no mark";
    } else if (promo) {
      EXPECT_NE(o.get<eng::AdMark>(), nullptr) << o.path() << " has no mark";
    }
    eng::Vec3 p = o.worldPosition();
    eng::Vec2 s = o.worldScale();
    if (auto* mark = o.get<eng::AdMark>()) {
      EXPECT_GT(mark->fitSize.x, 0) << o.path() << ": a mark without a frame";
      EXPECT_GT(mark->fitSize.y, 0) << o.path();
      float w = mark->fitSize.x * std::abs(s.x) / 2, hh = mark->fitSize.y * std::abs(s.y) / 2;
      // The menu's first picture is a popup over everything, with its own close button.
      if (!under(&o, "xmlTems") && !under(&o, "DialogQuit"))
        frames.push_back({o.path(), {p.x - w, p.y - hh, p.x + w, p.y + hh}});
    }
    if (promo || under(&o, "DialogQuit") || under(&o, "xmlTems")) return;
    if (!has(o, {"ButtonControl", "SoundSetting", "TweenPress", "TweenPress2"})) return;
    // Where the button takes taps, its collider's offset and turn included.
    if (auto* c = o.get<eng::Collider2D>()) {
      const hints::Box b = hints::colliderBox(*c);
      buttons.push_back(
          {o.path(), {b.min.x, b.min.y, b.max.x, b.max.y}, dynamic_cast<eng::CircleCollider2D*>(c) != nullptr});
    }
  });
  for (auto& [path, f] : frames)
    for (auto& b : buttons) {
      // A round button: its centre's distance from the frame.
      float cx = (b.box.x0 + b.box.x1) / 2, cy = (b.box.y0 + b.box.y1) / 2, r = (b.box.x1 - b.box.x0) / 2;
      float dx = std::max({f.x0 - cx, 0.0f, cx - f.x1}), dy = std::max({f.y0 - cy, 0.0f, cy - f.y1});
      bool apart = b.round ? dx * dx + dy * dy >= r * r
                           : b.box.x1 <= f.x0 || b.box.x0 >= f.x1 || b.box.y1 <= f.y0 || b.box.y0 >= f.y1;
      EXPECT_TRUE(apart) << GetParam() << ": " << path << " lies over " << b.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, AdPlaces, ::testing::ValuesIn(test::sceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
