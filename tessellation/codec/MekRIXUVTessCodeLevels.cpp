/*
 * Converts between tessellation code levels and modeller levels through one shared table. Lookups
 * by code level index it directly, while lookups by modeller level search it, which needs its
 * entries in ascending order up to the latest defined one.
 */
#include "tessellation/codec/MekRIXUVTessCodeLevels.h"

#include <atomic>

#include "platform/system/MekMutex.h"
#include "platform/system/MekReports.h"

namespace {

MekMutex& TableMutex() {
  static MekMutex mutex;
  return mutex;
}

MekRIXUVTessCodeLevels::Table filledTable{};
std::atomic<bool> tableFilled = false;

}  // namespace

const MekRIXUVTessCodeLevels::Table& MekRIXUVTessCodeLevels::Get() {
  if (!tableFilled.load(std::memory_order_acquire)) {
    const MekMutexLock lock(TableMutex());
    // Another thread may have filled the table while this one waited for the lock, hence the
    // second test. The release store after the fill pairs with the acquire load above, so a reader
    // that sees the flag also sees the entries.
    if (!tableFilled.load(std::memory_order_relaxed)) {
      filledTable = Make(MekRIXVersionLevel_TessCodeL17QX4_1);
      tableFilled.store(true, std::memory_order_release);
    }
  }
  return filledTable;
}

short MekRIXUVTessCodeLevels::GetRIXLevel(unsigned short codeLevel) {
  if (codeLevel >= kLevelCount) return ReportNull<short>(0);
  return static_cast<short>(Get()[codeLevel]);
}

unsigned short MekRIXUVTessCodeLevels::LatestOf(const Table& table) {
  for (unsigned short level = kLevelCount - 1; level >= 1; --level)
    if (table[level] != kUndefinedLevel) return level;
  return 0;
}

unsigned short MekRIXUVTessCodeLevels::TessCodeLevelOf(const Table& table, short rixLevel) {
  const unsigned short latest = LatestOf(table);
  const auto entry = [&](unsigned short level) { return static_cast<short>(table[level]); };
  if (rixLevel >= entry(latest)) return latest;
  if (rixLevel < entry(1)) return 0;
  // The loop keeps entry(low) <= rixLevel < entry(high). For level 100, entries 1 and 4628 give
  // code level 1.
  unsigned short low = 1, high = latest;
  while (high - low > 1) {
    const auto middle = static_cast<unsigned short>((low + high) / 2);
    if (rixLevel >= entry(middle))
      low = middle;
    else
      high = middle;
  }
  return low;
}
