// The classic access puts each operation to the cell's classic attribute or, in geometric visualisation, to the
// session's container. In the attribute the check-level flag of each operation decides whether an item made at
// another modeller level counts: reference counts and persistence find it, lookups and changes of the data do not.

#include "tessellation/cache/MekTessCacheAccess.h"

#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekCell.h"
#include "tessellation/cache/MekRIXTessCacheAttribute.h"
#include "tessellation/cache/MekTessellateParamCacheContainer.h"

namespace {

// Whether the configuration's level must be the item's, operation by operation.
constexpr unsigned char kAddRefChecksLevel = 0;
constexpr unsigned char kAddToCellCacheChecksLevel = 1;
// Equal to kIsCacheAvailableChecksLevel, so that IsCacheAvailable and a GetDataCache after it
// choose items by the same rule.
constexpr unsigned char kGetDataCacheChecksLevel = 1;
constexpr unsigned char kGetPersistentChecksLevel = 0;
constexpr unsigned char kIsCacheAvailableChecksLevel = 1;
constexpr unsigned char kReleaseChecksLevel = 1;
constexpr unsigned char kRemoveChecksLevel = 1;
// Equal to kGetPersistentChecksLevel, so that a flag set under a key is looked up by the same rule
// when it is read back.
constexpr unsigned char kSetPersistentChecksLevel = 0;

// The classic family's items hold data caches of cells, never inside-delta caches.
constexpr unsigned char kClassicDelta = 0;

}  // namespace

MekStatus MekTessCacheAccess::AddRefCacheItem(const MekTessellateParamCache& key,
                                              const MekSoftwareConfiguration* configuration) {
  // Explicit counting covers attribute items alone; in container mode the call fails before
  // anything is looked up.
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXTessCacheAttribute* attribute = nullptr;
  // An answer other than S_OK goes back as it is. A success code such as S_FALSE can therefore
  // mean that no count was raised, so callers should compare with S_OK.
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().AddRef(key, configuration, Resolution(), kAddRefChecksLevel);
}

MekStatus MekTessCacheAccess::AddToCellCache(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration, MekTessDataCache* cache) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    // The mode does not guarantee a container. Without one the mesh is refused; it does not fall
    // back to the cell's attribute.
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->RegisterDataCache(key, configuration, Resolution(), cell, cache);
  }
  MekRIXTessCacheAttribute* attribute = nullptr;
  // Nothing has been stored at this point, so a success code other than S_OK must not reach the
  // caller: S_FALSE becomes E_FAIL, while a real error such as E_OUTOFMEMORY passes unchanged.
  if (const MekStatus made = FindOrCreateAttribute(attribute, 1); made != S_OK) return MekFailed(made) ? made : E_FAIL;
  return attribute->GetItemList().AddOrOverwrite(key, configuration, Resolution(), cache, cell, kClassicDelta,
                                                 kAddToCellCacheChecksLevel);
}

MekStatus MekTessCacheAccess::GetDataCache(const MekTessellateParamCache& key,
                                           const MekSoftwareConfiguration* configuration,
                                           const MekTessDataCache*& out) {
  // Cleared before the first check, so that each early return below leaves the caller with null
  // and not with an old pointer.
  out = nullptr;
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->GetDataCache(key, configuration, Resolution(), cell, out);
  }
  MekRIXTessCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  // The list hands out a pointer to a non-const cache, and a reference to the caller's pointer to
  // const cannot bind to that parameter; hence the local variable.
  MekTessDataCache* cache = nullptr;
  const MekStatus status =
      attribute->GetItemList().GetDataCache(key, configuration, Resolution(), cell, cache, kGetDataCacheChecksLevel);
  // Copied whatever the status is, so out is null after a failed lookup only if the list left the
  // local null.
  out = cache;
  return status;
}

MekStatus MekTessCacheAccess::GetPersistent(const MekTessellateParamCache& key,
                                            const MekSoftwareConfiguration* configuration, unsigned char& flag) {
  // The early returns leave flag untouched, so the caller should read it only after S_OK.
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXTessCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().GetPersistent(key, configuration, Resolution(), flag, kGetPersistentChecksLevel);
}

// Folds each reason for not finding a cache into 0: no cell, no container in container mode, no
// attribute, or no matching item. Callers that need the reason can use the status of GetDataCache.
unsigned char MekTessCacheAccess::IsCacheAvailable(const MekTessellateParamCache& key,
                                                   const MekSoftwareConfiguration* configuration) {
  MekCell* cell = GetCell();
  if (!cell) return 0;
  if (InContainerMode()) {
    const MekTessDataCache* located = nullptr;
    // The container is tested first, so a missing one gives 0 without a call through null; the
    // located cache itself is dropped.
    return GetContainer() && GetContainer()->LocateDataCache(key, configuration, Resolution(), cell, located);
  }
  MekRIXTessCacheAttribute* attribute = nullptr;
  if (FindAttribute(attribute) != S_OK) return 0;
  return attribute->GetItemList().IsAvailable(key, configuration, Resolution(), kIsCacheAvailableChecksLevel);
}

MekStatus MekTessCacheAccess::ReleaseCacheItem(const MekTessellateParamCache& key,
                                               const MekSoftwareConfiguration* configuration) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    return GetContainer()->UnregisterDataCache(key, configuration, Resolution(), cell);
  }
  MekRIXTessCacheAttribute* attribute = nullptr;
  // Unlike in RemoveFromCache, S_FALSE from the search also turns into E_FAIL here.
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return E_FAIL;
  const MekStatus status = attribute->GetItemList().Release(key, configuration, Resolution(), kReleaseChecksLevel);
  // Runs whatever Release answered. The status is saved beforehand because the attribute may be
  // gone after this call and must not be touched again.
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekTessCacheAccess::RemoveFromCache(const MekTessellateParamCache& key,
                                              const MekSoftwareConfiguration* configuration) {
  MekCell* cell = GetCell();
  if (!cell) return E_FAIL;
  if (InContainerMode()) {
    if (!GetContainer()) return E_FAIL;
    // The same call as in ReleaseCacheItem: in container mode, removing and releasing both mean
    // unregistering the cell's entry.
    return GetContainer()->UnregisterDataCache(key, configuration, Resolution(), cell);
  }
  MekRIXTessCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  // The item goes first and the emptiness test second, so that taking out the last item can also
  // take the attribute off the cell.
  const MekStatus status = attribute->GetItemList().Remove(key, configuration, Resolution(), kRemoveChecksLevel);
  DetachIfEmpty(*attribute);
  return status;
}

MekStatus MekTessCacheAccess::SetPersistent(const MekTessellateParamCache& key,
                                            const MekSoftwareConfiguration* configuration, unsigned char flag) {
  // Persistence is kept on attribute items only, so container mode fails here just as it does in
  // GetPersistent.
  if (!GetCell() || InContainerMode()) return E_FAIL;
  MekRIXTessCacheAttribute* attribute = nullptr;
  if (const MekStatus found = FindAttribute(attribute); found != S_OK) return found;
  return attribute->GetItemList().SetPersistent(key, configuration, Resolution(), flag, kSetPersistentChecksLevel);
}
