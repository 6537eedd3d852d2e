// Reading of the zone-B feed (a short XML document from the maker's server), as pure functions:
// text in, store ids and picture link out. LoadAdsInApp_ZoneB applies the result; tests and fuzz
// targets call these directly.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promo {

/// A feed is read only when it is shorter than this many 16-bit text units.
inline constexpr size_t kZoneBFeedLimit = 1000;

/// The length of UTF-8 text in UTF-16 code units: 2 for a character beyond U+FFFF, 1 for any other,
/// and 1 for each byte that does not begin a valid sequence (as a decoder's replacement character).
/// Counting stops once `stopAt` is reached, so a long body costs no more than the limit.
size_t utf16Length(std::string_view utf8, size_t stopAt = static_cast<size_t>(-1));

/// Whether a feed body is short enough to be read.
bool feedWithinLimit(std::string_view body);

/// Pieces of `text` between separators (",", unless given), empty pieces kept: an empty text gives
/// one empty piece, and an empty separator the whole text.
std::vector<std::string> splitList(std::string_view text, std::string_view separator = ",");

/// What reading a feed produced: the store ids once the feed element's first child was found, the
/// picture link ("NONE" for none) once its second child was found.
struct ZoneBFeed {
  std::optional<std::vector<std::string>> storeIds;
  std::optional<std::string> pictureLink;
};

/// Reads the feed: nodes are counted by position (declaration, DOCTYPE, comments and processing
/// instructions count; white space between elements does not); the feed element is the second
/// top-level node. Text that is not well-formed XML (checked by a conforming parser first), that
/// declares entities or refers to one that cannot be expanded yields nothing; empty text or a missing
/// node yields what was found before it. The declaration may follow a UTF-8 byte-order mark.
ZoneBFeed readZoneBFeed(std::string_view text);

}  // namespace promo
