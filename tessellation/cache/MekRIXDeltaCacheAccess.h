#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekCellCacheBinding.h"

class MekCell;
class MekRIXDeltaCacheAttribute;
class MekSoftwareConfiguration;
class MekTessDataCache;
class MekTessellateParamCache;
class MekTessellateParamCacheContainer;

// Reads and changes the inside-delta caches of one face (MekTessFaceInsideDeltaCache), filed as the classic access
// files its caches: in the face's delta attribute, as items of delta byte 1 (mode 0), or in the container's delta
// maps (mode 1). Its answers are those of the classic access, with the check levels of the delta family: the
// configuration's level must be the item's everywhere but in GetPersistent, and in GetDataCache as the caller says.
//
// A null configuration stands for the running level. The access holds a reference on the container for its life,
// and cannot be copied.
class MekRIXDeltaCacheAccess : public MekModalCellCacheAccess<MekRIXDeltaCacheAttribute> {
 public:
  MekStatus AddRefCacheItem(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // Files the cache under the key, replacing the matching one. In attribute mode a null cache is filed as a new
  // empty inside-delta cache, which its item alone holds; the container takes null as it is.
  MekStatus AddToCellCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                           MekTessDataCache* cache);
  // The check-level flag says whether the item must have been made at the configuration's level.
  MekStatus GetDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                         const MekTessDataCache*& out, unsigned char checkLevel);
  MekStatus GetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          unsigned char& flag);
  unsigned char IsCacheAvailable(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // S_FALSE when the cell has no attribute; container mode: E_FAIL.
  MekStatus ReleaseCacheItem(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  MekStatus RemoveFromCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration);
  // Container mode: a cache the container holds would have to be copied into an attribute of the cell, which this
  // mode never makes; so nothing is copied, and the answer is E_FAIL.
  MekStatus SetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          unsigned char flag);
};
