// Dragging a long text: it follows the finger, stops at its top and its end, shows how far it is read,
// and starts at the top again when shown again; in the game's own popups too.
#include "app/DragScroll.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "Line " + std::to_string(i + 1) + " of the text a grown-up reads.\n";
  return s;
}

class DragScrollTest : public ::testing::Test {
 protected:
  void load(int lineCount) {
    h.loadJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Page", "position": [1, 0], "components": [
        {"type": "TextRenderer", "text": )" +
               nlohmann::json(lines(lineCount)).dump() + R"(,
         "fontSize": 0.2, "wrapWidth": 6, "viewHeight": 2},
        {"type": "BoxCollider2D", "size": [6, 2]},
        {"type": "DragScroll", "content": "Page", "thumb": "Page/Thumb", "thumbTop": 0.8, "thumbBottom": -0.8}],
       "children": [{"name": "Thumb", "position": [3.2, 0.8]}]}]})");
    h.step();
    text = h.find("Page")->get<eng::TextRenderer>();
  }
  /// Presses at `from`, moves by `dy` in `steps` frames, and leaves the finger down.
  void drag(eng::Vec2 from, float dy, int steps = 4) {
    h.press(from);
    h.step();
    for (int i = 1; i <= steps; ++i) {
      h.moveTo({from.x, from.y + dy * i / steps});
      h.step();
    }
  }
  float thumbY() { return h.path("Page/Thumb")->localPosition().y; }

  test::Harness h;
  eng::TextRenderer* text = nullptr;
};

TEST_F(DragScrollTest, TheTextFollowsTheFingerBetweenItsTopAndItsEnd) {
  load(30);
  const float most = text->maxScroll();
  ASSERT_GT(most, 3);
  EXPECT_FLOAT_EQ(thumbY(), 0.8f);

  drag({1, -0.5f}, 1);  // up by one unit: the text rises by one unit
  EXPECT_NEAR(text->scroll, 1, 0.01);
  EXPECT_NEAR(thumbY(), 0.8f - 1.6f / most, 0.01);
  h.release();
  h.step();
  h.moveTo({1, 2.5f});  // the finger is up: moving it changes nothing
  h.step();
  EXPECT_NEAR(text->scroll, 1, 0.01);

  drag({1, -0.9f}, 40, 8);  // far up: the end of the text stops at the bottom of the box
  EXPECT_FLOAT_EQ(text->scroll, most);
  EXPECT_NEAR(thumbY(), -0.8f, 0.001);
  h.release();
  h.step();
  drag({1, 0.9f}, -60);  // far down: back at the top, not past it
  EXPECT_FLOAT_EQ(text->scroll, 0);
  h.release();
  h.step();

  drag({1, 0}, 0.5f);
  h.release();
  h.step();
  drag({-3.5f, 0}, 1);  // a press beside the box grabs nothing
  EXPECT_NEAR(text->scroll, 0.5f, 0.01);
  h.release();
  h.step();

  h.find("Page")->setActive(false);  // shown again, it starts at the top
  h.path("Page")->setActive(true);
  EXPECT_FLOAT_EQ(text->scroll, 0);
  EXPECT_FLOAT_EQ(thumbY(), 0.8f);
}

TEST_F(DragScrollTest, AShortTextStaysAndHasNoThumb) {
  load(2);
  EXPECT_FLOAT_EQ(text->maxScroll(), 0);
  EXPECT_FALSE(h.path("Page/Thumb")->activeSelf());
  drag({1, 0}, 1);
  EXPECT_FLOAT_EQ(text->scroll, 0);
}

// The game's three legal popups: the text of their asset, longer than their page, scrolled by a drag.
struct PopupCase {
  const char* scene;
  const char* popup;
  const char* title;
};

class LegalPopupTest : public ::testing::TestWithParam<PopupCase> {};

TEST_P(LegalPopupTest, ShowsItsTextAndScrollsItByADrag) {
  const PopupCase& c = GetParam();
  test::Harness h;
  h.load(c.scene);
  h.step();
  h.path(c.popup)->setActive(true);
  h.step();
  auto* text = h.path(std::string(c.popup) + "/Text")->get<eng::TextRenderer>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->shownText().rfind(std::string(c.title) + "\n", 0), 0u);
  ASSERT_GT(text->maxScroll(), 0);
  // Drag up from the middle of the text's box by a quarter of its height.
  eng::Vec2 centre = text->gameObject().worldPosition().xy();
  float up = text->viewHeight * std::abs(text->gameObject().worldScale().y) / 4;
  h.press(centre);
  h.step();
  h.moveTo({centre.x, centre.y + up});
  h.step();
  EXPECT_NEAR(text->scroll, text->viewHeight / 4, text->viewHeight / 100);
  h.release();
  h.step();
  EXPECT_TRUE(h.path(c.popup)->activeSelf());  // reading closes nothing
}

INSTANTIATE_TEST_SUITE_P(Popups, LegalPopupTest,
                         ::testing::Values(PopupCase{"Intro", "TermOfUse1", "Terms of use"},
                                           PopupCase{"Intro", "TermOfUse2", "Privacy"},
                                           PopupCase{"Home", "Privacy", "Privacy"}),
                         [](const auto& info) { return std::string(info.param.popup); });

}  // namespace
