// Reading of the maker's plain-text records (the remote settings record and the end record), as pure
// functions: text in, the fields a reading produced out. LoadRemotePolicy applies the result; tests and
// fuzz targets call these directly.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

/// What a record hands to the single-picture loader: picture link first, then its store id.
struct PictureHandOff {
  std::string link;
  std::string storeId;
  friend bool operator==(const PictureHandOff&, const PictureHandOff&) = default;
};

/// What a record hands to the grid loader: the comma-separated store ids, then the picture link.
struct GridHandOff {
  std::string storeIds;
  std::string link;
  friend bool operator==(const GridHandOff&, const GridHandOff&) = default;
};

/// The outcome of reading a remote settings record. A field is set only when the reading got that far:
/// the steps run in a fixed order and stop at the first that cannot be done.
struct SettingsRecord {
  std::optional<int> caseToUse;
  std::optional<int> loadTime;
  std::optional<int> showTime;
  std::optional<PictureHandOff> singlePicture;  // positions 8 and 7
  std::optional<GridHandOff> grid;              // positions 5 and 6
  std::optional<bool> privacyOn;                // position 0 is exactly "on"
  std::optional<bool> policyOn;                 // position 1 is exactly "on"
  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

/// The outcome of reading an end record (same rules, four positions).
struct EndRecord {
  std::optional<PictureHandOff> singlePicture;  // positions 3 and 2
  std::optional<GridHandOff> grid;              // positions 0 and 1
  friend bool operator==(const EndRecord&, const EndRecord&) = default;
};

/// Positions read from a remote settings record and from an end record; any beyond are never looked at,
/// so a record made of a million "|" costs no more than one of nine positions.
inline constexpr size_t kSettingsPositions = 9;
inline constexpr size_t kEndPositions = 4;

/// The first `maxPositions` positions of `text` split at "|" (empty positions count). The views point
/// into `text`.
std::vector<std::string_view> splitPositions(std::string_view text, size_t maxPositions);

/// The value of a position "key=value": the text after its first "=", up to the next "=" or the end.
/// Empty when the position has no "=".
std::optional<std::string_view> positionValue(std::string_view position);

/// An optionally signed decimal integer with white space allowed before and after it. Empty for
/// anything else, and for a number outside the range of int.
std::optional<int> readInteger(std::string_view value);

SettingsRecord readSettingsRecord(std::string_view text);
EndRecord readEndRecord(std::string_view text);

}  // namespace remote
