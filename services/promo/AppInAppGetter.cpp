/*
 * Stores the promoted games of three zones in static slot lists and hands out copies of them. A
 * loader has to size its zone before pushing, and the helpers setLength, push and slot apply the
 * same rules to every zone's list, length and counter. Zones AC and ACEnd serve slot 0, while zone
 * B draws slots at random and keeps state between calls to pair its picks.
 */
#include "services/promo/AppInAppGetter.h"

#include <algorithm>

#include "platform/core/Random.h"

AppInAppGetter::Slots AppInAppGetter::games_zoneAC;
AppInAppGetter::Slots AppInAppGetter::games_zoneACEnd;
AppInAppGetter::Slots AppInAppGetter::games_zoneB;
int AppInAppGetter::LengthZoneAC = 0;
int AppInAppGetter::LengthZoneACEnd = 0;
int AppInAppGetter::LengthZoneB = 0;
float AppInAppGetter::TimeDelayImage_ZoneAC = 0;
float AppInAppGetter::TimeDelayImage_ZoneB = 0;
int AppInAppGetter::CountGameIDPush_ZoneAC = 0;
int AppInAppGetter::CountGameIDPush_ZoneACEnd = 0;
int AppInAppGetter::CountGameIDPush_ZoneB = 0;
int AppInAppGetter::indexGame_ZoneB = 0;
int AppInAppGetter::checkForReapeat = 0;
int AppInAppGetter::prevZoneUsed = 0;

namespace {

void setLength(AppInAppGetter::Slots& slots, int& length, int newLength) {
  length = newLength < 0 ? 0 : newLength;
  // assign overwrites every slot, where resize would keep the old entries at the front.
  slots.assign(static_cast<size_t>(length), std::nullopt);
}

void push(AppInAppGetter::Slots& slots, int length, int& counter, const std::string& id, const eng::SpritePtr& img) {
  int size = std::min(length, static_cast<int>(slots.size()));
  if (size <= 0) return;
  // With length 2, pushes go to slots 0 and 1. The third finds the counter at 2, writes slot 0 and
  // sets the counter to 1, so the fourth goes to slot 1. A counter left beyond the end of a zone
  // that was sized smaller takes the same path back to slot 0.
  if (counter >= 0 && counter < size) {
    slots[static_cast<size_t>(counter)] = GameInit(id, img);
    ++counter;
  } else {
    slots[0] = GameInit(id, img);
    counter = 1;
  }
}

std::optional<GameInit> slot(const AppInAppGetter::Slots& slots, int length, int index) {
  // The index is checked against the length and the list itself, so a draw of 3 in a zone of
  // length 2 gives no entry instead of reading past the end.
  if (index < 0 || index >= length || index >= static_cast<int>(slots.size())) return std::nullopt;
  return slots[static_cast<size_t>(index)];
}

}  // namespace

void AppInAppGetter::SetLengthGameZoneAC(int length) { setLength(games_zoneAC, LengthZoneAC, length); }
void AppInAppGetter::SetLengthGameZoneACEnd(int length) { setLength(games_zoneACEnd, LengthZoneACEnd, length); }
void AppInAppGetter::SetLengthGameZoneB(int length) { setLength(games_zoneB, LengthZoneB, length); }

void AppInAppGetter::PushGame_ZoneAC(const std::string& IdApp, const eng::SpritePtr& imgAds) {
  push(games_zoneAC, LengthZoneAC, CountGameIDPush_ZoneAC, IdApp, imgAds);
}
void AppInAppGetter::PushGame_ZoneACEnd(const std::string& IdApp, const eng::SpritePtr& imgAds) {
  push(games_zoneACEnd, LengthZoneACEnd, CountGameIDPush_ZoneACEnd, IdApp, imgAds);
}
void AppInAppGetter::PushGame_ZoneB(const std::string& IdApp, const eng::SpritePtr& imgAds) {
  push(games_zoneB, LengthZoneB, CountGameIDPush_ZoneB, IdApp, imgAds);
}

std::optional<GameInit> AppInAppGetter::GetGame_ZoneAC() {
  if (LengthZoneAC == 0) return std::nullopt;
  return slot(games_zoneAC, LengthZoneAC, 0);
}

std::optional<GameInit> AppInAppGetter::GetGame_ZoneACEnd() {
  if (LengthZoneACEnd == 0) return std::nullopt;
  return slot(games_zoneACEnd, LengthZoneACEnd, 0);
}

std::optional<GameInit> AppInAppGetter::GetGame_ZoneB() {
  // Returning before the draw means that calls on an unsized zone do not advance the pairing
  // state.
  if (LengthZoneB == 0) return std::nullopt;
  // Four slots whatever the zone's length; the re-draw of a pair's second pick takes three values,
  // so it ends at once when the first pick was slot 3.
  indexGame_ZoneB = eng::Random::range(0, 4);
  // The counter runs 1, 2 and back to 0: the first call of a pair stores its pick in prevZoneUsed,
  // the second compares against it. After a first pick of 1, a second draw of 1 is repeated until
  // it gives 0 or 2. Pairs count slot numbers, not found entries, so a pick that lands on an empty
  // slot still uses up its turn.
  ++checkForReapeat;
  if (checkForReapeat == 2) {
    checkForReapeat = 0;
    while (indexGame_ZoneB == prevZoneUsed) indexGame_ZoneB = eng::Random::range(0, 3);
  } else {
    prevZoneUsed = indexGame_ZoneB;
  }
  return slot(games_zoneB, LengthZoneB, indexGame_ZoneB);
}

void AppInAppGetter::resetForTests() {
  games_zoneAC.clear();
  games_zoneACEnd.clear();
  games_zoneB.clear();
  LengthZoneAC = LengthZoneACEnd = LengthZoneB = 0;
  TimeDelayImage_ZoneAC = TimeDelayImage_ZoneB = 0;
  CountGameIDPush_ZoneAC = CountGameIDPush_ZoneACEnd = CountGameIDPush_ZoneB = 0;
  indexGame_ZoneB = checkForReapeat = prevZoneUsed = 0;
}

ENG_COMPONENT(AppInAppGetter) {}
