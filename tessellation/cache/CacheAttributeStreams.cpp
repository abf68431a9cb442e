// The stream gates and records of the three families of cell cache attributes. The stream level is the modeller level
// that the stream's math stream holds.
//
//   family    written and read                          record
//   delta     from level 1710                           the list record, stream version 0
//   classic   only under the switch TestTessCacheAttribute  the list record, stream version 0
//   UV        always (below 1680 the level is reported)  a stream version byte, then the list record under it
//
// While the stream option is set, no family writes or reads anything; reading still empties the list. After reading,
// an item whose data cache is not of the family's kind (classic: edge or face data caches, delta byte 0; delta:
// inside-delta caches, delta byte 1) empties the list and fails the stream, so that no damaged record hands out a
// cache of the wrong class.

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekReports.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheAttribute.h"
#include "tessellation/cache/MekRIXUVCacheZDQUtils.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"

namespace {

constexpr MekRIXLevel kDeltaStreamLevel = 1710;
constexpr MekRIXLevel kUVStreamLevel = 1680;

bool StreamsEmpty() { return MekRIXUVCacheZDQUtils::GetOptionStreamEmptyAttr(); }

// The stream's level; a stream without its math stream is reported and gives no level.
bool LevelOf(const MekRIXStream& stream, MekRIXLevel& level) {
  if (!stream.GetImpl()) return ReportNull(false);
  level = stream.GetImpl()->GetLevel();
  return true;
}

// The UV record's version at a level, with no report: below 1680 the attribute reports the level itself.
MekRIXUVStreamVersion UVVersionAt(MekRIXLevel level) {
  return level < kUVStreamLevel ? MekRIXUVStreamVersion(0) : MekRIXUVStreamVersion::FromLevel(level);
}

bool IsClassicCache(const MekTessDataCache& cache) {
  return dynamic_cast<const MekTessEdgeDataCache*>(&cache) || dynamic_cast<const MekTessFaceDataCache*>(&cache);
}

bool IsDeltaCache(const MekTessDataCache& cache) {
  return dynamic_cast<const MekTessFaceInsideDeltaCache*>(&cache) != nullptr;
}

// Empties the list and fails the stream when an item's data cache disagrees with the family.
void KeepOnlyItemsOfTheFamily(MekTessellateCacheItemList& items, MekRIXStream& stream, bool delta) {
  for (const MekTessellateCacheItem* item = items.GetHead(); item; item = MekTessellateCacheItemList::GetNext(*item)) {
    const MekTessDataCache* cache = item->PeekDataCache();
    if (!cache) continue;
    const bool agrees =
        delta ? IsDeltaCache(*cache) && item->GetDelta() == 1 : IsClassicCache(*cache) && item->GetDelta() == 0;
    if (agrees) continue;
    items.RemoveAll();
    stream.SetFailed();
    return;
  }
}

}  // namespace

// --- delta --------------------------------------------------------------------------------------------------------

unsigned char MekRIXDeltaCacheAttribute::IsStreamable(int level, unsigned char& out) const {
  return out = level >= kDeltaStreamLevel ? 1 : 0;
}

void MekRIXDeltaCacheAttribute::Stream(MekRIXStream& stream) {
  MekRIXLevel level = 0;
  if (!LevelOf(stream, level)) return;
  if (level >= kDeltaStreamLevel && !StreamsEmpty()) _Items.Stream(stream, MekRIXUVStreamVersion(0), GetCellType());
}

void MekRIXDeltaCacheAttribute::UnStream(MekRIXStream& stream) {
  _Items.RemoveAll();
  MekRIXLevel level = 0;
  if (StreamsEmpty() || !LevelOf(stream, level) || level < kDeltaStreamLevel) return;
  _Items.UnStream(stream, MekRIXUVStreamVersion(0), GetCellType());
  KeepOnlyItemsOfTheFamily(_Items, stream, true);
}

// --- classic ------------------------------------------------------------------------------------------------------

unsigned char MekRIXTessCacheAttribute::IsStreamable(int /*level*/, unsigned char& out) const {
  return out = MekRIXUVCacheSwitches::TestTessCacheAttribute ? 1 : 0;
}

void MekRIXTessCacheAttribute::Stream(MekRIXStream& stream) {
  MekRIXLevel level = 0;
  if (!LevelOf(stream, level)) return;
  if (MekRIXUVCacheSwitches::TestTessCacheAttribute && !StreamsEmpty())
    _Items.Stream(stream, MekRIXUVStreamVersion(0), GetCellType());
}

void MekRIXTessCacheAttribute::UnStream(MekRIXStream& stream) {
  _Items.RemoveAll();
  MekRIXLevel level = 0;
  if (StreamsEmpty() || !LevelOf(stream, level) || !MekRIXUVCacheSwitches::TestTessCacheAttribute) return;
  _Items.UnStream(stream, MekRIXUVStreamVersion(0), GetCellType());
  KeepOnlyItemsOfTheFamily(_Items, stream, false);
}

// --- UV -----------------------------------------------------------------------------------------------------------

unsigned char MekRIXUVCacheAttribute::IsStreamable(int level, unsigned char& out) const {
  return out = level >= kUVStreamLevel ? 1 : 0;
}

void MekRIXUVCacheAttribute::Stream(MekRIXStream& stream) {
  MekRIXLevel level = 0;
  if (!LevelOf(stream, level)) return;
  if (level < kUVStreamLevel) MekRIXnull();
  if (StreamsEmpty()) return;
  const MekRIXUVStreamVersion version = UVVersionAt(level);
  version.Stream(*stream.GetImpl());
  _Items.Stream(stream, version, GetCellType());
}

void MekRIXUVCacheAttribute::UnStream(MekRIXStream& stream) {
  _Items.RemoveAll();
  MekRIXLevel level = 0;
  if (StreamsEmpty() || !LevelOf(stream, level)) return;
  MekRIXUVStreamVersion version;
  if (!version.UnStream(*stream.GetImpl())) return;
  // A newer record than the level allows is reported, and read all the same.
  if (UVVersionAt(level) < version || level < kUVStreamLevel) MekRIXnull();
  _Items.UnStream(stream, version, GetCellType());
}
