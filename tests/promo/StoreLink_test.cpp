// Only plain package names become store page links.
#include "services/promo/StoreLink.h"

#include <gtest/gtest.h>

namespace {

// Anything that could alter the link, such as a separator, slash, percent sign, space or line
// break, refuses the whole id and yields an empty link. The accepted length runs from 1 to 255.
TEST(StoreLink, PlainPackageNamesOnly) {
  for (const char* id : {"com.example.one", "A_b.9", "x"}) {
    EXPECT_TRUE(promo::isPlainStoreId(id)) << id;
    EXPECT_EQ(promo::storePageLink(id), std::string("market://details?id=") + id);
  }
  for (const char* id : {"", "com.a&referrer=x", "com.a/../b", "com.a?x", "com.a#b", "com a", "com.a\n", "%63om",
                         "com.\xc3\xa9t\xc3\xa9", "com.a,com.b", "market://x"}) {
    EXPECT_FALSE(promo::isPlainStoreId(id)) << id;
    EXPECT_EQ(promo::storePageLink(id), "") << id;
  }
  EXPECT_TRUE(promo::isPlainStoreId(std::string(255, 'a')));
  EXPECT_FALSE(promo::isPlainStoreId(std::string(256, 'a')));
}

// Refused pieces become empty but their commas stay, because position ties an id to its part of
// the picture.
TEST(StoreLink, ListKeepsEveryPieceInItsPlace) {
  EXPECT_EQ(promo::keepPlainStoreIds("com.a,com.b"), "com.a,com.b");
  EXPECT_EQ(promo::keepPlainStoreIds("com.a,bad id,,com.d&x"), "com.a,,,");
  EXPECT_EQ(promo::keepPlainStoreIds(""), "");
  EXPECT_EQ(promo::keepPlainStoreIds(","), ",");
}

}  // namespace
