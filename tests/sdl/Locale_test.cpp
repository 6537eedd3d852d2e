// The player's languages from locale names as systems spell them.
#include "platform/sdl/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  // SDL reads the desktop's locale variables when asked; here they are the test's own.
  const char* language = std::getenv("LANGUAGE");
  const std::string saved = language ? language : "";
  setenv("LANGUAGE", "fr_FR:de", 1);
  List got = eng::sdl::preferredLanguages();
  if (language)
    setenv("LANGUAGE", saved.c_str(), 1);
  else
    unsetenv("LANGUAGE");
  EXPECT_EQ(got, (List{"fr", "de", "en"}));
}

}  // namespace
