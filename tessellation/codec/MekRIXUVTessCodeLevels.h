#pragma once

#include <array>
#include <cstdint>

#include "platform/system/MekVersionLevels.h"

// The table that ties tessellation code levels to modeller levels: entry c is the modeller level from which code level
// c is in effect. 0 is undefined, 1 `Dummy`, 2 `First`, 3 `L17QX4_1`; an entry of 32000 is a level not yet released.
// The table is filled once, on first use, under a lock; reads after that take none.
class MekRIXUVTessCodeLevels {
 public:
  static constexpr std::uint16_t kUndefinedLevel = 32000;
  static constexpr std::uint16_t kLevelCount = 4;

  using Table = std::array<std::uint16_t, kLevelCount>;

  // The entry of a code level from 0 to 3; another value is reported and gives 0.
  static short GetRIXLevel(unsigned short codeLevel);
  static unsigned short GetLatestTessCodeLevel() { return LatestOf(Get()); }
  // The highest code level in effect at the modeller level, 0 below the first.
  static unsigned short GetTessCodeLevel(short rixLevel) { return TessCodeLevelOf(Get(), rixLevel); }

  // The table for a given value of the platform level of code level 3.
  static constexpr Table Make(MekRIXLevel levelOfL17QX4_1) {
    return {0, 1, 4628, static_cast<std::uint16_t>(levelOfL17QX4_1)};
  }
  // The highest code level from 3 down to 1 that is defined, else 0.
  static unsigned short LatestOf(const Table& table);
  // The rule of GetTessCodeLevel over any table.
  static unsigned short TessCodeLevelOf(const Table& table, short rixLevel);

 private:
  static const Table& Get();
};
