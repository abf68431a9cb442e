// The two kinds of cache item: matching, overwriting and their stream records. An item record is the key, written
// with the resolution of the stream's associated container, then the data part of MekCacheItemData; the classic
// item adds its delta Boolean before a data cache record.

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/cache/MekRIXUVCacheItem.h"
#include "tessellation/cache/MekTessellateCacheItem.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tessellation/codec/MekRIXUVTessCodeLevels.h"

namespace {

// The resolution of the model that the stream saves or loads; null without an associated container, which is
// reported.
const MekGeoFactory* ContainerOf(const MekRIXStream& stream) {
  // Callers must stop on null before they touch the key, because its coordinates are written and
  // read against this container's resolution.
  const MekGeoFactory* container = stream.GetAssociatedContainer();
  if (!container) MekRIXnull();
  return container;
}

bool IsLatestCode(const MekRIXUVTessCodeVersion& version) {
  return version.GetValue() == MekRIXUVTessCodeLevels::GetLatestTessCodeLevel();
}

}  // namespace

// --- MekTessellateCacheItem --------------------------------------------------------------------------------------

bool MekTessellateCacheItem::IsMatching(const MekTessellateParamCache& key,
                                        const MekSoftwareConfiguration* configuration, double resolution,
                                        unsigned char checkLevel) const {
  // Keeps items that were reset, or never filled, from matching a default key.
  if (!HasData()) return false;
  // The level is narrowed to 16 bits before the comparison, so 65541 compares as 5. With
  // checkLevel 0 the configuration is not consulted at all.
  if (checkLevel && static_cast<std::uint16_t>(GetRIXLevel(configuration, "MekTessellateCacheItem::IsMatching")) !=
                        GetModellerLevel())
    return false;
  return _Key.IsMatching(key, resolution);
}

// A classic item that holds only a blob is not saved, even with its flag set: a data cache is
// required.
bool MekTessellateCacheItem::CanBeStreamed() const {
  return GetPersistentFlag() && PeekDataCache() && IsLatestCode(GetCodeVersion());
}

MekStatus MekTessellateCacheItem::Overwrite(const MekCell* /*cell*/, const MekTessellateParamCache& key,
                                            const MekSoftwareConfiguration* configuration,
                                            const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                                            std::uint32_t& size) {
  // Reset comes before the argument check, so a refused call still empties the item. It also comes
  // before the key is copied, so key must not refer to this item's own _Key.
  Reset();
  if (!blob || size == 0) return E_FAIL;
  _Key = key;
  TakeLevel(configuration, "MekTessellateCacheItem::Overwrite");
  return TakeBlob(codeVersion, blob, size);
}

MekStatus MekTessellateCacheItem::Overwrite(const MekTessellateParamCache& key,
                                            const MekSoftwareConfiguration* configuration, MekTessDataCache* dataCache,
                                            unsigned char delta) {
  Reset();
  _Key = key;
  TakeLevel(configuration, "MekTessellateCacheItem::Overwrite");
  TakeDataCache(dataCache);
  // Set after Reset, which puts it back to 0. The blob overload leaves it at 0.
  _Delta = delta;
  return S_OK;
}

void MekTessellateCacheItem::Reset() {
  ResetData();
  _Key = MekTessellateParamCache();
  _Delta = 0;
}

void MekTessellateCacheItem::Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version) {
  // A save uses up the flag: the item is not streamable again until SetPersistent is called anew.
  SetPersistentFlag(0);
  const MekGeoFactory* container = ContainerOf(stream);
  if (!container) return;
  _Key.Stream(stream, container->GetTolerance().GetResolution());
  // False means that no data cache record follows the head, so neither the delta Boolean nor a
  // cache may be written.
  if (!WriteDataHead(stream, version)) return;
  stream.WriteBoolean(_Delta != 0);
  PeekDataCache()->Stream(stream);
}

void MekTessellateCacheItem::UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType) {
  Reset();
  const MekGeoFactory* container = ContainerOf(stream);
  if (!container) return;
  _Key.UnStream(stream, container->GetTolerance().GetResolution(), version);
  bool hasCache = false, delta = false;
  // The order of the operands is the order of the record: head, then delta Boolean. Each test
  // stops the reads after it, so a record without a data cache does not lose a byte to a delta it
  // never had.
  if (stream.HasFailed() || !ReadDataHead(stream, version, "MekTessellateCacheItem", 659, hasCache) || !hasCache ||
      !stream.ReadBoolean(delta))
    return;
  _Delta = delta ? 1 : 0;
  ReadDataCache(stream, cellType, delta);
}

// --- MekRIXUVCacheItem -------------------------------------------------------------------------------------------

bool MekRIXUVCacheItem::IsMatching(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                   double resolution) const {
  if (!HasData()) return false;
  // Turns the configuration's level into a code version to compare with the item's, so two levels
  // that give the same version share an item.
  MekRIXUVTessCodeVersion synchronised;
  synchronised.SyncWithGivenRIXLevel(GetRIXLevel(configuration, "MekRIXUVTessCodeVersion::SyncWithGivenRIXLevel"));
  if (synchronised != GetCodeVersion()) return false;
  return _Key.IsMatching(key, resolution);
}

bool MekRIXUVCacheItem::CanBeStreamed() const {
  // A non-zero format needs a non-empty blob, a zero format needs a data cache. An item with
  // format 1 and only a data cache is therefore not streamable.
  const bool holdsItsForm = _Key.GetFormat() != 0 ? GetBlobSize() != 0 && GetBlob() : PeekDataCache() != nullptr;
  return GetPersistentFlag() && holdsItsForm && IsLatestCode(GetCodeVersion());
}

MekStatus MekRIXUVCacheItem::Overwrite(const MekCell* /*cell*/, const MekRIXUVParam& key,
                                       const MekSoftwareConfiguration* configuration,
                                       const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                                       std::uint32_t& size) {
  Reset();
  if (!blob || size == 0) return E_FAIL;
  _Key = key;
  TakeLevel(configuration, "MekRIXUVCacheItem::Overwrite");
  return TakeBlob(codeVersion, blob, size);
}

MekStatus MekRIXUVCacheItem::Overwrite(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                       MekTessDataCache* dataCache) {
  // Clears the old data and key first, so nothing of an earlier blob is left beside the new data
  // cache; key must not be the item's own.
  Reset();
  _Key = key;
  TakeLevel(configuration, "MekRIXUVCacheItem::Overwrite");
  TakeDataCache(dataCache);
  return S_OK;
}

void MekRIXUVCacheItem::Reset() {
  ResetData();
  _Key = MekRIXUVParam();
}

void MekRIXUVCacheItem::Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version) {
  SetPersistentFlag(0);
  const MekGeoFactory* container = ContainerOf(stream);
  if (!container) return;
  _Key.Stream(stream, container->GetTolerance().GetResolution());
  // The cache follows the head directly, with no delta Boolean as in the classic record; UnStream
  // relies on that.
  if (WriteDataHead(stream, version)) PeekDataCache()->Stream(stream);
}

void MekRIXUVCacheItem::UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType) {
  Reset();
  const MekGeoFactory* container = ContainerOf(stream);
  if (!container) return;
  _Key.UnStream(stream, container->GetTolerance().GetResolution(), version);
  bool hasCache = false;
  if (stream.HasFailed() || !ReadDataHead(stream, version, "MekRIXUVCacheItem", 636, hasCache)) return;
  // The delta argument is fixed at false, as the UV record has none.
  if (hasCache) ReadDataCache(stream, cellType, false);
  // Checked only after the whole record is read, so that the stream stands at the list's last-item
  // Boolean. An outdated item is emptied rather than failing the stream, and the records after it
  // can still be loaded.
  if (!IsLatestCode(GetCodeVersion())) Reset();
}
