/*
 * Reduces locale names to distinct lower-case language codes in order of preference;
 * preferredLanguages() only gathers the names from SDL and leaves the filtering to
 * languageOrder().
 */
#include "platform/sdl/Locale.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace eng::sdl {

std::vector<std::string> languageOrder(const std::vector<std::string>& locales, const std::string& fallback) {
  std::vector<std::string> out;
  auto add = [&](const std::string& code) {
    if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
  };
  for (const auto& locale : locales) {
    std::string code;
    for (char c : locale) {
      if (c == '_' || c == '-' || c == '.' || c == '@') break;
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // True for an empty code too, so a name like "_CH" is rejected only by the length check below.
    bool letters = std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // "C" and "POSIX" name no language.
    if (letters && code.size() >= 2 && code.size() <= 3 && code != "posix") add(code);
  }
  // Compared and added as given, so it must already be a lower-case code.
  if (!fallback.empty()) add(fallback);
  return out;
}

std::vector<std::string> preferredLanguages(const std::string& fallback) {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // The array ends at a null language; the strings are copied before the list is freed.
    for (const SDL_Locale* l = list; l->language; ++l) locales.emplace_back(l->language);
    SDL_free(list);
  }
  return languageOrder(locales, fallback);
}

}  // namespace eng::sdl
