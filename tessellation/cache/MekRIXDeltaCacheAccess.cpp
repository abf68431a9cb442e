// The delta access files a face's inside-delta caches as the classic access files data caches, in the delta attribute
// as items of delta byte 1 or in the container's delta maps, with the delta family's check levels. A null cache is
// kept as an empty one in the attribute, so that the face still shows that its deltas were computed.

#include "tessellation/cache/MekRIXDeltaCacheAccess.h"

#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekRIXDeltaCacheAttribute.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"

namespace {

// Whether the configuration's level must be the item's, operation by operation; GetDataCache takes the caller's.
constexpr unsigned char kAddRefChecksLevel = 1;
constexpr unsigned char kAddToCellCacheChecksLevel = 1;
constexpr unsigned char kGetPersistentChecksLevel = 0;
constexpr unsigned char kIsCacheAvailableChecksLevel = 1;
constexpr unsigned char kReleaseChecksLevel = 1;
constexpr unsigned char kRemoveChecksLevel = 1;
constexpr unsigned char kSetPersistentChecksLevel = 1;

// The delta family's items hold inside-delta caches.
constexpr unsigned char kInsideDelta = 1;

}  // namespace

MekStatus MekRIXDeltaCacheAccess::AddRefCacheItem(const MekTessellateParamCache& key,
                                                  const MekSoftwareConfiguration* configuration) {
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().AddRef(key, configuration, Resolution(), kAddRefChecksLevel);
}

MekStatus MekRIXDeltaCacheAccess::AddToCellCache(const MekTessellateParamCache& key,
                                                 const MekSoftwareConfiguration* configuration,
                                                 MekTessDataCache* cache) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->RegisterDeltaCache(key, configuration, Resolution(), cell, cache);
  }
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus made = FindOrCreateAttribute(attribute, 1); made != S_OK) return MekFailed(made) ? made : E_FAIL;
  // The item takes its own reference; the one made here goes when the call ends.
  MekRef<MekTessDataCache> empty;
  if (!cache) {
    empty = MekRef<MekTessDataCache>::Adopt(new MekTessFaceInsideDeltaCache);
    cache = empty.Get();
  }
  return attribute->GetItemList().AddOrOverwrite(key, configuration, Resolution(), cache, cell, kInsideDelta,
                                                 kAddToCellCacheChecksLevel);
}

MekStatus MekRIXDeltaCacheAccess::GetDataCache(const MekTessellateParamCache& key,
                                               const MekSoftwareConfiguration* configuration,
                                               const MekTessDataCache*& out, unsigned char checkLevel) {
  out = nullptr;
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->GetDeltaCache(key, configuration, Resolution(), cell, out);
  }
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  MekTessDataCache* cache = nullptr;
  const MekStatus status =
      attribute->GetItemList().GetDataCache(key, configuration, Resolution(), cell, cache, checkLevel);
  out = cache;
  return status;
}

MekStatus MekRIXDeltaCacheAccess::GetPersistent(const MekTessellateParamCache& key,
                                                const MekSoftwareConfiguration* configuration, unsigned char& flag) {
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().GetPersistent(key, configuration, Resolution(), flag, kGetPersistentChecksLevel);
}

unsigned char MekRIXDeltaCacheAccess::IsCacheAvailable(const MekTessellateParamCache& key,
                                                       const MekSoftwareConfiguration* configuration) {
  MekCell* cell = GetCell();
  if (!cell) return 0;
  if (InContainerMode()) {
    const MekTessDataCache* located = nullptr;
    return GetContainer() && GetContainer()->LocateDeltaCache(key, configuration, Resolution(), cell, located);
  }
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (FindAttribute(attribute) != S_OK) return 0;
  return attribute->GetItemList().IsAvailable(key, configuration, Resolution(), kIsCacheAvailableChecksLevel);
}

MekStatus MekRIXDeltaCacheAccess::ReleaseCacheItem(const MekTessellateParamCache& key,
                                                   const MekSoftwareConfiguration* configuration) {
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  const MekStatus status = attribute->GetItemList().Release(key, configuration, Resolution(), kReleaseChecksLevel);
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekRIXDeltaCacheAccess::RemoveFromCache(const MekTessellateParamCache& key,
                                                  const MekSoftwareConfiguration* configuration) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->UnregisterDeltaCache(key, configuration, Resolution(), cell);
  }
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  const MekStatus status = attribute->GetItemList().Remove(key, configuration, Resolution(), kRemoveChecksLevel);
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekRIXDeltaCacheAccess::SetPersistent(const MekTessellateParamCache& key,
                                                const MekSoftwareConfiguration* configuration, unsigned char flag) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    const MekTessDataCache* held = nullptr;
    if (!GetContainer()->LocateDeltaCache(key, configuration, Resolution(), cell, held)) return E_FAIL;
    // The held cache would be copied into an item of the cell's delta attribute before the flag is set; but the
    // lookup makes no attribute in this mode, so nothing is copied.
    MekRIXDeltaCacheAttribute* attribute = nullptr;
    FindOrCreateAttribute(attribute, 1);
    return E_FAIL;
  }
  MekRIXDeltaCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().SetPersistent(key, configuration, Resolution(), flag, kSetPersistentChecksLevel);
}
