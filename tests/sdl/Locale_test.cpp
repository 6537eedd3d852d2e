// The player's languages from locale names as systems spell them.
#include "platform/sdl/Locale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using eng::sdl::languageOrder;
using List = std::vector<std::string>;

TEST(Locale, LanguagesInOrderWithEnglishAsTheFallback) {
  EXPECT_EQ(languageOrder({"de_CH", "de", "fr-FR"}), (List{"de", "fr", "en"}));
  EXPECT_EQ(languageOrder({"EN_gb", "nl"}), (List{"en", "nl"}));  // English named first stays first
  EXPECT_EQ(languageOrder({"pt-BR.UTF-8", "sr@latin"}), (List{"pt", "sr", "en"}));
  EXPECT_EQ(languageOrder({"C", "POSIX", "", "x", "de1", "fil"}), (List{"fil", "en"}));
  EXPECT_EQ(languageOrder({}), (List{"en"}));
}

TEST(Locale, TheSystemsLanguagesEndWithEnglish) {
  List got = eng::sdl::preferredLanguages();
  ASSERT_FALSE(got.empty());
  EXPECT_NE(std::find(got.begin(), got.end(), "en"), got.end());
}

}  // namespace
