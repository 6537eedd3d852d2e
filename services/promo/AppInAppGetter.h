// The run-wide registry of promoted games, by zone: loaders size a zone and push entries, tiles take
// entries out. Everything is static and lives for the whole run; scene changes do not touch it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "services/promo/GameInit.h"

class AppInAppGetter : public eng::Component {
 public:
  /// A zone's entry list: one slot per entry, empty until pushed.
  using Slots = std::vector<std::optional<GameInit>>;

  static Slots games_zoneAC;
  static Slots games_zoneACEnd;
  static Slots games_zoneB;
  static int LengthZoneAC;
  static int LengthZoneACEnd;
  static int LengthZoneB;
  /// Picture delay of zone AC in seconds; set to 2 by the zone AC loader, only copied by the tiles.
  static float TimeDelayImage_ZoneAC;
  /// The same for zone B; nothing sets it.
  static float TimeDelayImage_ZoneB;

  /// Sets the zone's length and replaces its entries with `length` empty slots (a negative length
  /// counts as 0). The push counter is kept.
  static void SetLengthGameZoneAC(int length);
  static void SetLengthGameZoneACEnd(int length);
  static void SetLengthGameZoneB(int length);

  /// Stores a new entry at the push counter, or at slot 0 again once the zone is full.
  /// A zone of length 0 stores nothing.
  static void PushGame_ZoneAC(const std::string& IdApp, const eng::SpritePtr& imgAds);
  static void PushGame_ZoneACEnd(const std::string& IdApp, const eng::SpritePtr& imgAds);
  static void PushGame_ZoneB(const std::string& IdApp, const eng::SpritePtr& imgAds);

  /// Slot 0 of zone AC, resp. ACEnd; nothing while the zone is unsized or the slot is empty.
  static std::optional<GameInit> GetGame_ZoneAC();
  static std::optional<GameInit> GetGame_ZoneACEnd();
  /// A random slot of zone B (0 to 3); calls pair up, and the second pick of a pair differs from the
  /// first. Nothing for an unsized zone, an empty slot or a slot beyond the zone's length.
  static std::optional<GameInit> GetGame_ZoneB();

  /// Back to the state at process start (tests).
  static void resetForTests();
  /// Read-only views of the private counters (tests).
  static int pushCountZoneAC() { return CountGameIDPush_ZoneAC; }
  static int pushCountZoneACEnd() { return CountGameIDPush_ZoneACEnd; }
  static int pushCountZoneB() { return CountGameIDPush_ZoneB; }
  static int lastPickZoneB() { return indexGame_ZoneB; }

 private:
  static int CountGameIDPush_ZoneAC;
  static int CountGameIDPush_ZoneACEnd;
  static int CountGameIDPush_ZoneB;
  static int indexGame_ZoneB;
  static int checkForReapeat;
  static int prevZoneUsed;
};
