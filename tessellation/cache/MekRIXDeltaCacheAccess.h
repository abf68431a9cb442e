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
class MekRIXDeltaCacheAccess {
 public:
  MekRIXDeltaCacheAccess();
  MekRIXDeltaCacheAccess(const MekRIXDeltaCacheAccess&) = delete;
  MekRIXDeltaCacheAccess& operator=(const MekRIXDeltaCacheAccess&) = delete;
  virtual ~MekRIXDeltaCacheAccess();

  // Binds the access to the cell and forgets the attribute found on the earlier one. The resolution stays as it was
  // computed for the earlier cell.
  void SetCell(MekCell& cell) { _Binding.SetCell(cell); }
  MekCell* GetCell() const { return _Binding.GetCell(); }
  // 0 attribute mode, 1 container mode; other values are ignored.
  void SetGeomVisu(int mode);
  int GetGeomVisu() const { return _GeomVisu; }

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

 protected:
  MekStatus FindOrCreateAttribute(MekRIXDeltaCacheAttribute*& out, unsigned char create);
  MekStatus FindAttribute(MekRIXDeltaCacheAttribute*& out) { return FindOrCreateAttribute(out, 0); }
  double Resolution() { return _Binding.Resolution(); }
  // Takes the attribute off the cell when its list is empty, and forgets it.
  void DetachIfEmpty(MekRIXDeltaCacheAttribute& attribute);
  bool InContainerMode() const { return _GeomVisu == 1; }
  MekTessellateParamCacheContainer* GetContainer() const { return _Container; }

 private:
  int _GeomVisu = 0;
  MekCellCacheBinding<MekRIXDeltaCacheAttribute> _Binding;
  MekTessellateParamCacheContainer* _Container;
};
