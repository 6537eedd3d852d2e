// The text parts' pictures as the game's font writes them: white letters in the alpha, wrapped at the
// part's width, placed by its alignment, and made again only when what they show changes.
#include "platform/sdl/TextPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdl/Ttf.h"
#include "support/Harness.h"
#include "support/Libraries.h"

using namespace eng;

namespace {

class TextPicturesTest : public ::testing::Test {
 protected:
  TextRenderer* part(const std::string& text, float wrapWidth = 0) {
    auto* t = h.world.createObject("Text" + std::to_string(++made_))->add<TextRenderer>();
    t->text = text;
    t->fontSize = 0.3f;
    t->wrapWidth = wrapWidth;
    return t;
  }
  /// Mean column of the letters' pixels, and how many there are.
  static std::pair<double, int> ink(const Texture& t) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.pixel(x, y).a > 128) sum += x, ++n;
    return {n ? sum / n : -1, n};
  }

  test::Harness h;
  int made_ = 0;
};

TEST_F(TextPicturesTest, WritesWhiteLettersInTheAlpha) {
  ASSERT_TRUE(h.rt->text.ready()) << h.rt->text.error();
  TexturePtr p = part("Ask a grown-up")->picture(100);
  ASSERT_NE(p, nullptr);
  EXPECT_GT(p->width(), 100);
  EXPECT_GT(p->height(), 25);  // one line of 30 px letters
  EXPECT_LT(p->height(), 45);
  EXPECT_GT(ink(*p).second, 200);
  bool white = true, clear = false;
  for (const Rgba8& px : p->data()) {
    white = white && px.r == 255 && px.g == 255 && px.b == 255;
    clear = clear || px.a == 0;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(clear);
}

TEST_F(TextPicturesTest, ParagraphsWrapAtTheWidthAndLongWordsBreakToo) {
  const std::string words = "A parent or carer installs the game and agrees to these terms for the child.";
  TexturePtr line = part(words)->picture(100);
  TexturePtr wrapped = part(words, 3)->picture(100);
  ASSERT_TRUE(line && wrapped);
  EXPECT_GT(line->width(), 300);
  EXPECT_EQ(wrapped->width(), 300);
  EXPECT_GE(wrapped->height(), 3 * line->height());
  // An address wider than the line is cut between its letters rather than drawn past the edge.
  TexturePtr address = part("www.tobbelwick.com/PrivacyPolicy.php", 1)->picture(100);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->width(), 100);
  EXPECT_GE(address->height(), 3 * line->height());
  // Two paragraphs with a gap: two lines and about half a line more.
  TexturePtr two = part("One.\n\nTwo.")->picture(100);
  EXPECT_GT(two->height(), 2.4 * line->height());
  EXPECT_LT(two->height(), 2.8 * line->height());
}

TEST_F(TextPicturesTest, TheTitleAndHeadingsStandOut) {
  TexturePtr plain = part("Privacy\nWhat the game keeps\nOn this device only.")->picture(100);
  TextRenderer* styled = part("Privacy\nWhat the game keeps\nOn this device only.");
  styled->titleSize = 0.5f;
  styled->boldHeadings = true;
  TexturePtr p = styled->picture(100);
  ASSERT_TRUE(plain && p);
  EXPECT_GT(p->height(), plain->height() + 15);         // a taller first line
  EXPECT_GT(ink(*p).second, ink(*plain).second * 1.3);  // bolder, bigger letters
  EXPECT_TRUE(TextRenderer::isHeading("What the game keeps"));
  EXPECT_FALSE(TextRenderer::isHeading("On this device only."));
  EXPECT_FALSE(TextRenderer::isHeading("(the button below opens it)"));
}

struct AlignCase {
  TextRenderer::Alignment alignment;
  double lo, hi;  // where the letters' mean column lies in a 400 px picture
};

class TextAlignment : public TextPicturesTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesEachLineInTheWidth) {
  TextRenderer* t = part("Hello", 4);
  t->alignment = GetParam().alignment;
  TexturePtr p = t->picture(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width(), 400);
  double x = ink(*p).first;
  EXPECT_GT(x, GetParam().lo);
  EXPECT_LT(x, GetParam().hi);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         ::testing::Values(AlignCase{TextRenderer::Alignment::Left, 0, 90},
                                           AlignCase{TextRenderer::Alignment::Center, 180, 220},
                                           AlignCase{TextRenderer::Alignment::Right, 310, 400}));

TEST_F(TextPicturesTest, APictureIsMadeAgainOnlyWhenWhatItShowsChanges) {
  TextRenderer* t = part("Terms of use", 4);
  TexturePtr first = t->picture(100);
  EXPECT_EQ(t->picture(100), first);
  t->color = {1, 0, 0, 1};  // the drawer colours the picture
  t->scroll = 2;
  EXPECT_EQ(t->picture(100), first);
  EXPECT_EQ(t->renders(), 1);
  t->text = "Privacy";
  EXPECT_NE(t->picture(100), first);
  EXPECT_EQ(t->renders(), 2);
  t->picture(180);  // a bigger screen: sharp letters at its scale
  EXPECT_EQ(t->renders(), 3);
  t->alignment = TextRenderer::Alignment::Center;
  t->picture(180);
  EXPECT_EQ(t->renders(), 4);
  EXPECT_EQ(part("")->picture(100), nullptr);
}

/// Whether SDL_ttf, FreeType or HarfBuzz are in this process's memory.
bool textLibrariesMapped() {
  return test::libraryMapped("libSDL2_ttf") || test::libraryMapped("libfreetype") || test::libraryMapped("libharfbuzz");
}

TEST_F(TextPicturesTest, TheTextLibraryIsInMemoryOnlyWhileAPictureIsWritten) {
  TexturePtr p = part("Privacy notice", 4)->picture(100);
  ASSERT_NE(p, nullptr) << h.rt->text.error();
  EXPECT_EQ(eng::sdl::TtfHold::holds(), 0);
  EXPECT_EQ(textLibrariesMapped(), !test::kLibrariesUnload);
  {
    eng::sdl::TtfHold hold;
    ASSERT_TRUE(hold) << hold.error();
    EXPECT_TRUE(textLibrariesMapped());
    // A second writer while the first holds on: the library stays until both are done.
    TexturePtr q = part("Terms of use", 4)->picture(100);
    EXPECT_NE(q, nullptr);
    EXPECT_TRUE(textLibrariesMapped());
    EXPECT_EQ(eng::sdl::TtfHold::holds(), 1);
  }
  EXPECT_EQ(eng::sdl::TtfHold::holds(), 0);
  EXPECT_EQ(textLibrariesMapped(), !test::kLibrariesUnload);
}

TEST_F(TextPicturesTest, AFontFileThatIsNoFontLeavesTextsBlankAndSaysSo) {
  test::TempDir fonts;
  std::filesystem::create_directories(fonts / "fonts");
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    std::ofstream(fonts / "fonts" / name) << "not a font";
  eng::sdl::TextPictures broken({fonts.path().string()});
  ASSERT_TRUE(broken.ready());  // a file is there; what it is shows at the first picture
  TextRenderer* t = part("Ask a grown-up");
  EXPECT_EQ(broken.render(*t, 100), nullptr);
  EXPECT_NE(broken.error().find((fonts / "fonts" / "DejaVuSans.ttf").string()), std::string::npos) << broken.error();
  auto said = [] {
    return std::count_if(eng::Log::lines().begin(), eng::Log::lines().end(),
                         [](const std::string& l) { return l.find("texts are not drawn") != std::string::npos; });
  };
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(broken.render(*t, 100), nullptr);
  EXPECT_EQ(said(), 1);
  EXPECT_EQ(eng::sdl::TtfHold::holds(), 0);
}

TEST_F(TextPicturesTest, AnAssetsTextIsShownWhenThePartHasNoneOfItsOwn) {
  h.loadJson(R"({"objects": [{"name": "Page", "components": [
    {"type": "TextRenderer", "textAsset": "text/privacy.txt", "wrapWidth": 7, "viewHeight": 3}]}]})");
  auto* t = h.find("Page")->get<TextRenderer>();
  EXPECT_EQ(t->shownText().rfind("Privacy\n", 0), 0u);
  EXPECT_GT(t->contentHeight(), 3);
  EXPECT_FLOAT_EQ(t->maxScroll(), t->contentHeight() - 3);
}

}  // namespace
