// The player's languages, from the system's preferred locales, for everything the game has in more
// than one language (texts a grown-up reads, spoken clips).
#pragma once
#include <string>
#include <vector>

namespace eng::sdl {

/// ISO 639-1 codes ("de", "en"), most preferred first, each once, ending with `fallback` unless the
/// system named it before: the system's preferred locales (SDL_GetPreferredLocales). An empty
/// `fallback` adds none.
std::vector<std::string> preferredLanguages(const std::string& fallback = "en");

/// The same order made from locale names as systems spell them ("de_CH", "pt-BR", "EN", "C"):
/// the language part in lower case, names that are no two- or three-letter language skipped.
std::vector<std::string> languageOrder(const std::vector<std::string>& locales, const std::string& fallback = "en");

}  // namespace eng::sdl
