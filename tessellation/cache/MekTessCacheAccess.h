#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekCellCacheBinding.h"

class MekCell;
class MekRIXTessCacheAttribute;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessellateParamCache;
class MekTessellateParamCacheContainer;

// Reads and changes the classic caches of one cell, filed under MekTessellateParamCache keys: in the cell's classic
// cache attribute (mode 0), or in the session's parameter-cache container (mode 1, geometric visualisation). Keys
// match within the resolution of the cell's factory. Each operation passes on the item list's or the container's
// answer; without a cell it answers E_FAIL (false for IsCacheAvailable), and where the cell has no attribute, S_FALSE
// unless said otherwise. An attribute whose list an operation empties leaves the cell.
//
// A null configuration stands for the running level. The access holds a reference on the container for its life,
// and cannot be copied. The edge and face accesses derive from it and add the caches themselves.
class MekTessCacheAccess : public MekModalCellCacheAccess<MekRIXTessCacheAttribute> {
 public:
  // The matching item's count grows by one. Container mode: E_FAIL.
  MekStatus AddRefCacheItem(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // The matching cache with a reference for the caller; out is null unless one is found.
  MekStatus GetDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                         const MekTessDataCache*& out);
  // Whether the matching item can be streamed, found whatever modeller level it was made at. Container mode: E_FAIL;
  // without attribute S_FALSE, leaving the flag as it was.
  MekStatus GetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          unsigned char& flag);
  // Whether a cache made at the configuration's level matches.
  unsigned char IsCacheAvailable(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // The matching item's count drops by one, and the item goes at 0. E_FAIL when the cell has no attribute.
  MekStatus ReleaseCacheItem(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // The matching item goes, whatever its count.
  MekStatus RemoveFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // Marks the matching item, found whatever modeller level it was made at, to be streamed with the model: S_OK when
  // it can be, S_FALSE when not. Container mode: E_FAIL.
  MekStatus SetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          unsigned char flag);

 protected:
  // Files the cache (one more reference) under the key, at the configuration's level, replacing the matching one;
  // the cell's attribute is made when it has none.
  MekStatus AddToCellCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                           MekTessDataCache* cache);
};
