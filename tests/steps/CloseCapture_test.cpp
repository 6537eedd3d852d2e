/*
 * Sends CloseCap in the four combinations of with and without a panel and a BG object, checking
 * that the group closes, its button returns and a click sounds where BG can play it.
 */
#include "play/steps/CloseCapture.h"

#include <gtest/gtest.h>

#include "steps/SoundRecorder.h"
#include "support/Harness.h"

using namespace eng;

namespace {

std::string scene(bool panel, bool bg) {
  return std::string(R"({"objects": [)") + (bg ? R"({"name": "BG", "components": [{"type": "FakeSound"}]},)" : "") +
         R"({"name": "Closer", "components": [{"type": "CloseCapture", "gr": "Group", "gr_button": "Button",
      "Panel": )" + (panel ? R"("Panel")" : "null") + R"(}]},
    {"name": "Group"}, {"name": "Panel"}, {"name": "Button", "active": false}]})";
}

TEST(CloseCapture, CloseCapClosesTheGroupAndBringsBackItsButton) {
  for (bool panel : {true, false})
    for (bool bg : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "panel " << panel << ", BG " << bg);
      test::Harness h;
      h.loadJson(scene(panel, bg));
      h.step();
      ASSERT_TRUE(h.find("Closer")->sendMessage("CloseCap", {}, true));
      EXPECT_FALSE(h.path("Group")->activeSelf());
      EXPECT_TRUE(h.path("Button")->activeSelf());
      // The Panel object is in the scene either way; when the component does not refer to it, it
      // must stay active.
      EXPECT_EQ(h.path("Panel")->activeSelf(), !panel);
      EXPECT_EQ(test::clicksOn(h.find("BG")), bg ? 1 : 0);
    }
}

}  // namespace
