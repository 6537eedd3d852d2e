/*
 * Cuts a record into positions at "|", takes the value after "=" in each, and fills the result
 * step by step. Both readers return early at the first step that fails, so the order of the steps
 * decides how much of a damaged record still counts.
 */
#include "services/remote/RemoteRecord.h"

#include <cstdint>
#include <limits>

namespace remote {

std::vector<std::string_view> splitPositions(std::string_view text, size_t maxPositions) {
  std::vector<std::string_view> out;
  if (maxPositions == 0) return out;
  out.reserve(maxPositions);
  size_t start = 0;
  // Stops one short of the limit to leave room for the last position, added below: "a|b|c" with a
  // limit of 2 gives "a" here and "b" after the loop. An empty text gives one empty position.
  while (out.size() + 1 < maxPositions) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) break;
    out.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  // The last position kept ends at the next "|" (or the end): what follows is ignored.
  size_t bar = text.find('|', start);
  out.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
  return out;
}

std::optional<std::string_view> positionValue(std::string_view position) {
  size_t eq = position.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view rest = position.substr(eq + 1);
  // "k=a=b" gives "a", and "k=" gives an empty value, which is not the same as no value.
  return rest.substr(0, rest.find('='));
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::optional<int> readInteger(std::string_view v) {
  while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  bool negative = false;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return std::nullopt;
  // The negative limit is one larger, 2147483648, so that the smallest int can be read; it needs
  // 64 bits.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int>::min())
                                 : static_cast<int64_t>(std::numeric_limits<int>::max());
  int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Checked after each digit, so n stays far below the 64-bit range however long the number is.
    if (n > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -n : n);
}

SettingsRecord readSettingsRecord(std::string_view text) {
  SettingsRecord r;
  auto p = splitPositions(text, kSettingsPositions);

  // Positions 0, 1, 3 and 4 must all exist and hold "=" before anything is taken.
  if (p.size() < 5) return r;
  auto privacy = positionValue(p[0]);
  auto policy = positionValue(p[1]);
  auto load = positionValue(p[3]);
  auto show = positionValue(p[4]);
  if (!privacy || !policy || !load || !show) return r;

  auto caseValue = positionValue(p[2]);
  if (!caseValue) return r;
  // Stored before the two times are read: "a=on|b=on|c=3|d=x|e=2" yields caseToUse 3 and nothing
  // else.
  r.caseToUse = readInteger(*caseValue);
  if (!r.caseToUse) return r;

  r.loadTime = readInteger(*load);
  if (!r.loadTime) return r;
  r.showTime = readInteger(*show);
  if (!r.showTime) return r;

  // A record of five to eight positions can still yield the three numbers, but no hand-offs and no
  // switches.
  if (p.size() < 9) return r;
  auto pictureId = positionValue(p[7]);
  auto pictureLink = positionValue(p[8]);
  if (!pictureId || !pictureLink) return r;
  r.singlePicture = PictureHandOff{std::string(*pictureLink), std::string(*pictureId)};

  auto gridIds = positionValue(p[5]);
  auto gridLink = positionValue(p[6]);
  if (!gridIds || !gridLink) return r;
  r.grid = GridHandOff{std::string(*gridIds), std::string(*gridLink)};

  // The switches come last, so a fault in positions 5 to 8 leaves them unset although their values
  // were found at the top.
  r.privacyOn = *privacy == "on";
  r.policyOn = *policy == "on";
  return r;
}

EndRecord readEndRecord(std::string_view text) {
  EndRecord r;
  auto p = splitPositions(text, kEndPositions);

  // The picture is taken before the grid, so a bad position 0 or 1 loses the grid alone.
  if (p.size() < 4) return r;
  auto pictureId = positionValue(p[2]);
  auto pictureLink = positionValue(p[3]);
  if (!pictureId || !pictureLink) return r;
  r.singlePicture = PictureHandOff{std::string(*pictureLink), std::string(*pictureId)};

  auto gridIds = positionValue(p[0]);
  auto gridLink = positionValue(p[1]);
  if (!gridIds || !gridLink) return r;
  r.grid = GridHandOff{std::string(*gridIds), std::string(*gridLink)};
  return r;
}

}  // namespace remote
