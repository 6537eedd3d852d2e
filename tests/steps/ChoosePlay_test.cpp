/*
 * Sends ActiveInChar to a chooser and checks both halves of the result. In the same frame the next
 * step goes live, the chooser's collider turns off, and the character gets state 1 and one visible
 * child. A frame later the chooser and its hint are gone while the character remains.
 */
#include "play/steps/ChoosePlay.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace eng;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Chooser", "components": [
    {"type": "BoxCollider2D"}, {"type": "ChoosePlay", "HelpObject": "Hint", "Char": "Char", "NextItem": "Next"}]},
  {"name": "Hint"},
  {"name": "Char", "components": [{"type": "Animator"}], "children": [
    {"name": "C0", "active": false}, {"name": "C1", "active": false}, {"name": "C2", "active": false},
    {"name": "C3", "active": false}, {"name": "C4", "active": false}]},
  {"name": "Next", "components": [{"type": "BoxCollider2D", "enabled": false}, {"type": "ActiveToPlay"}]}
]})";

TEST(ChoosePlay, AdvancesStartsTheCharacterAndRemovesItself) {
  test::Harness h;
  h.loadJson(kScene);
  h.step();
  GameObject* chooser = h.find("Chooser");
  ASSERT_TRUE(chooser->sendMessage("ActiveInChar", {}, true));
  EXPECT_TRUE(h.find("Next")->get<Collider2D>()->enabled());
  EXPECT_FALSE(chooser->get<Collider2D>()->enabled());
  EXPECT_EQ(h.find("Char")->get<Animator>()->getInteger("state"), 1);
  // The child shown is the one at index 3, the fourth; the others must stay as authored.
  for (const char* child : {"Char/C0", "Char/C1", "Char/C2", "Char/C4"}) EXPECT_FALSE(h.path(child)->activeSelf());
  EXPECT_TRUE(h.path("Char/C3")->activeSelf());
  EXPECT_NE(h.find("Hint"), nullptr);  // removals take effect at the end of the frame
  h.step();
  EXPECT_EQ(h.find("Chooser"), nullptr);
  EXPECT_EQ(h.find("Hint"), nullptr);
  EXPECT_NE(h.find("Char"), nullptr);
}

}  // namespace
