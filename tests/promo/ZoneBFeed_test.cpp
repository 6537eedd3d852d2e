// Reading of the zone-B feed and its length limit, through the pure reading functions.
#include "services/promo/ZoneBFeed.h"

#include <gtest/gtest.h>

namespace {

using promo::readZoneBFeed;
using Ids = std::vector<std::string>;

// Prefixed to many cases because the declaration counts as the first top-level node, and the ids
// and link come from the second one. The same element without it yields nothing
// (NoDeclarationSingleElement), while a comment or a DOCTYPE in its place works as well. It must
// stay above kFeedCases, whose initialisers read it.
const std::string kDecl = R"(<?xml version="1.0" encoding="utf-8"?>)";

// One text and what reading it must yield. The two outcomes are independent: a feed with one child
// gives ids but no link (LacksSecondChild).
struct FeedCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  // A std::string because a text may hold a zero byte: BinaryBytes passes its length of 6, where a
  // plain C string would end before its first character.
  std::string text;
  // Unset means no ids were found. An empty element is different: it gives a list holding one
  // empty id.
  std::optional<Ids> ids;
  std::optional<std::string> link;
};

// The first child of the chosen node gives the ids and the second gives the link, whatever the
// elements are called. In TextContentIsAllTextBelowTheNode the pieces "com.a,", "com.b", ",com"
// and ".c" join to "com.a,com.b,com.c" before the split, hence three ids. The comma written as
// &#44; also separates, since references are decoded first.
const FeedCase kFeedCases[] = {
    {"WorkedExample",
     kDecl + "<feed><ids>com.example.one,com.example.two,com.example.three,com.example.four</ids>"
             "<pic>http://h/grid.png</pic></feed>",
     Ids{"com.example.one", "com.example.two", "com.example.three", "com.example.four"}, "http://h/grid.png"},
    {"WhiteSpaceBetweenElementsIsNoNode", kDecl + "\n<feed>\n  <a>x,y</a>\n  <b>NONE</b>\n</feed>\n", Ids{"x", "y"},
     "NONE"},
    {"ElementNamesAreNotExamined", kDecl + "<q><z>a</z><z>b</z><z>c</z></q>", Ids{"a"}, "b"},
    {"TextIsKeptAsItStands", kDecl + "<f><a> a , b </a><b> L </b></f>", Ids{" a ", " b "}, " L "},
    {"TextContentIsAllTextBelowTheNode", kDecl + "<f><a>com.a,<i>com.b</i>,com<![CDATA[.c]]></a><b><x>pi</x>c</b></f>",
     Ids{"com.a", "com.b", "com.c"}, "pic"},
    {"CommentsInsideTextContentDoNotCount", kDecl + "<f><a>a<!--,zz-->,b</a><b>L</b></f>", Ids{"a", "b"}, "L"},
    {"EntitiesDecoded", kDecl + "<f><a>a&amp;b,c</a><b>x?y=1&amp;z=2</b></f>", Ids{"a&b", "c"}, "x?y=1&z=2"},
    {"EmptyPiecesKept", kDecl + "<f><a>a,,c,</a><b>L</b></f>", Ids{"a", "", "c", ""}, "L"},
    {"EmptyIdElement", kDecl + "<f><a/><b>L</b></f>", Ids{""}, "L"},
    {"TextNodeAsFirstChild", kDecl + "<f>a,b<b>L</b></f>", Ids{"a", "b"}, "L"},
    {"CommentAsFirstChildCounts", kDecl + "<f><!--c1,c2--><a>x</a></f>", Ids{"c1", "c2"}, "x"},
    {"LacksSecondChild", kDecl + "<f><a>a,b</a></f>", Ids{"a", "b"}, std::nullopt},
    {"NodesBeyondAreIgnored", kDecl + "<f><a>a</a><b>L</b><c>more</c></f><!--after-->", Ids{"a"}, "L"},
    {"CommentFirstThenElement", "<!--x--><f><a>a</a><b>L</b></f>", Ids{"a"}, "L"},
    {"NoDeclarationSingleElement", "<f><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"LacksFirstChild", kDecl + "<f></f>", std::nullopt, std::nullopt},
    {"SecondTopLevelNodeIsAComment", kDecl + "<!--note--><f><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"Empty", "", std::nullopt, std::nullopt},
    {"OnlyDeclaration", kDecl, std::nullopt, std::nullopt},
    {"NotWellFormed", kDecl + "<f><a>a</a><b>L</f>", std::nullopt, std::nullopt},
    {"CutShort", kDecl + "<f><a>a</a><b>L</b>", std::nullopt, std::nullopt},
    {"TwoTopLevelElements", "<x/><f><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"DeclarationNotFirst", "<!--x--><?xml version=\"1.0\"?><f><a>a</a></f>", std::nullopt, std::nullopt},
    {"NotXml", "com.a,com.b|grid.png", std::nullopt, std::nullopt},
    {"BinaryBytes", std::string("\0\x01\xff<f>", 6), std::nullopt, std::nullopt},
    // What a conforming parser refuses and pugixml alone lets through.
    {"WhiteSpaceBeforeDeclaration", " \n" + kDecl + "<f><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"UndefinedEntity", kDecl + "<f><a>a&foo;</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"DuplicateAttribute", kDecl + "<f k=\"1\" k=\"2\"><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"LessThanInAttribute", kDecl + "<f k=\"a<b\"><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"MismatchedCase", kDecl + "<f><a>a</A><b>L</b></f>", std::nullopt, std::nullopt},
    {"DoctypeCountsAsANode", kDecl + "<!DOCTYPE f><f><a>a</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"DoctypeFirstThenElement", "<!DOCTYPE f><f><a>a</a><b>L</b></f>", Ids{"a"}, "L"},
    {"ByteOrderMarkBeforeDeclaration", "\xef\xbb\xbf" + kDecl + "<f><a>a,b</a><b>L</b></f>", Ids{"a", "b"}, "L"},
    {"CharacterReferencesDecoded", kDecl + "<f><a>a&#44;b</a><b>&#x4C;</b></f>", Ids{"a", "b"}, "L"},
    // Entities are refused whatever they expand to, so nothing can grow or be fetched.
    {"InternalEntity", "<!DOCTYPE f [<!ENTITY e \"x\">]><f><a>&e;</a><b>L</b></f>", std::nullopt, std::nullopt},
    {"ExternalEntity", "<!DOCTYPE f [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><f><a>&e;</a><b>L</b></f>",
     std::nullopt, std::nullopt},
    {"ExternalSubsetAndUndeclaredEntity", "<!DOCTYPE f SYSTEM \"http://127.0.0.1:1/x.dtd\"><f><a>&e;</a><b>L</b></f>",
     std::nullopt, std::nullopt},
    {"ParameterEntity", "<!DOCTYPE f [<!ENTITY % p SYSTEM \"http://127.0.0.1:1/p\"> %p;]><f><a>a</a><b>L</b></f>",
     std::nullopt, std::nullopt},
};

// Carries the parameter and nothing else. Its tests register under Cases/ZoneBFeedReading, so the
// plain TEST below with the same suite name forms a suite of its own and needs no parameter.
class ZoneBFeedReading : public ::testing::TestWithParam<FeedCase> {};

// Comparing the optionals themselves keeps "not found" apart from "found but empty".
TEST_P(ZoneBFeedReading, YieldsWhatItFound) {
  auto feed = readZoneBFeed(GetParam().text);
  EXPECT_EQ(feed.storeIds, GetParam().ids);
  EXPECT_EQ(feed.pictureLink, GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneBFeedReading, ::testing::ValuesIn(kFeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nested entities of ten references each: a billion copies if expanded. Refused at the first
// declaration, in a moment and without memory to speak of.
TEST(ZoneBFeedReading, ExpandingEntitiesAreRefused) {
  // l0 is the one entity with plain text. The ones added below refer to the entity before them, so
  // l9 stands for 10^9 copies of "lol" while the whole document is 554 bytes long.
  std::string dtd = "<!DOCTYPE f [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY l" + std::to_string(i) + " \"";
    // Ten references to the previous level multiply the expansion by ten per round: l1 is 10
    // copies, l2 is 100.
    for (int k = 0; k < 10; ++k) dtd += "&l" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  dtd += "]>";
  std::string feed = dtd + "<f><a>&l9;</a><b>L</b></f>";
  // The feed passes the length limit, so the refusal below has to come from the reading and not
  // from its size.
  EXPECT_TRUE(promo::feedWithinLimit(feed));
  auto read = readZoneBFeed(feed);
  EXPECT_FALSE(read.storeIds);
  EXPECT_FALSE(read.pictureLink);
}

// Counts what the text would take in UTF-16: one unit for a character up to U+FFFF and two, a
// surrogate pair, for one above it.
TEST(ZoneBFeedLength, CountsSixteenBitUnits) {
  EXPECT_EQ(promo::utf16Length(""), 0u);
  EXPECT_EQ(promo::utf16Length("abc"), 3u);
  EXPECT_EQ(promo::utf16Length("\xc3\xa9"), 1u);          // é
  EXPECT_EQ(promo::utf16Length("\xe2\x82\xac"), 1u);      // €
  EXPECT_EQ(promo::utf16Length("\xf0\x9f\x90\xb6"), 2u);  // a puppy face, beyond U+FFFF
  // Bytes that begin no valid sequence count one unit each.
  EXPECT_EQ(promo::utf16Length("\xff\xfe"), 2u);
  EXPECT_EQ(promo::utf16Length("\xc3"), 1u);          // cut sequence
  // These two bytes would spell "/" in a longer form than UTF-8 allows, so they are counted singly
  // instead of as one character.
  EXPECT_EQ(promo::utf16Length("\xc0\xaf"), 2u);      // overlong
  // The three bytes would decode to U+D800, which UTF-8 may not encode. Decoding them anyway would
  // give 1 instead of 3.
  EXPECT_EQ(promo::utf16Length("\xed\xa0\x80"), 3u);  // a lone surrogate
  // The second argument caps the result, so a long text reports the cap and not its real length of
  // 5000.
  EXPECT_EQ(promo::utf16Length(std::string(5000, 'x'), 1000), 1000u);
}

// The limit is exclusive: 999 units pass and 1000 do not.
TEST(ZoneBFeedLength, LimitIsBelowOneThousandUnits) {
  EXPECT_TRUE(promo::feedWithinLimit(std::string(999, 'x')));
  EXPECT_FALSE(promo::feedWithinLimit(std::string(1000, 'x')));
  // 998 units in 999 bytes: "é" is two bytes but one unit.
  std::string accented = std::string(997, 'x') + "\xc3\xa9";
  EXPECT_TRUE(promo::feedWithinLimit(accented));
  // A 4-byte character counts two units: 1000 bytes are 998 units, 1002 bytes 1000 units.
  std::string wide = std::string(996, 'x') + "\xf0\x9f\x90\xb6";
  // A limit on bytes would refuse this text at 1000. Its 998 units are what let it through.
  EXPECT_EQ(wide.size(), 1000u);
  EXPECT_EQ(promo::utf16Length(wide), 998u);
  EXPECT_TRUE(promo::feedWithinLimit(wide));
  std::string wider = std::string(998, 'x') + "\xf0\x9f\x90\xb6";
  EXPECT_EQ(promo::utf16Length(wider), 1000u);
  // 998 + 2 units reach the limit exactly. Counting characters would give 999 and let the text
  // pass.
  EXPECT_FALSE(promo::feedWithinLimit(wider));
}

// A text with n separators gives n + 1 pieces, untrimmed, so a position in the list never shifts
// because a neighbour is empty.
TEST(ZoneBFeedList, SplitKeepsEmptyPieces) {
  // Empty text is one empty piece and not an empty list, which is why an empty id element yields
  // one empty id.
  EXPECT_EQ(promo::splitList(""), Ids{""});
  // The extra parentheses keep the preprocessor from taking the comma inside the braces as a macro
  // argument separator.
  EXPECT_EQ(promo::splitList(","), (Ids{"", ""}));
  EXPECT_EQ(promo::splitList("a, b"), (Ids{"a", " b"}));
  // Longer separators, as the grid loader's "###" and "|".
  EXPECT_EQ(promo::splitList("ids###link###rest", "###"), (Ids{"ids", "link", "rest"}));
  EXPECT_EQ(promo::splitList("item|", "|"), (Ids{"item", ""}));
  // An empty separator splits nothing and gives the text back as one piece.
  EXPECT_EQ(promo::splitList("a,b", ""), Ids{"a,b"});
}

}  // namespace
