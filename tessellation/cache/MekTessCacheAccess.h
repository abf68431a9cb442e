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
class MekTessCacheAccess {
 public:
  MekTessCacheAccess();
  MekTessCacheAccess(const MekTessCacheAccess&) = delete;
  MekTessCacheAccess& operator=(const MekTessCacheAccess&) = delete;
  virtual ~MekTessCacheAccess();

  // Binds the access to the cell and forgets the attribute found on the earlier one. The resolution stays as it was
  // computed for the earlier cell.
  void SetCell(MekCell& cell) { _Binding.SetCell(cell); }
  MekCell* GetCell() const { return _Binding.GetCell(); }
  // 0 attribute mode, 1 container mode; other values are ignored.
  void SetGeomVisu(int mode);
  int GetGeomVisu() const { return _GeomVisu; }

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
  // The cell's classic attribute, kept after the first lookup, made when create is set and the cell has none.
  // Container mode: no attribute, S_OK when the access holds a container, else E_FAIL.
  MekStatus FindOrCreateAttribute(MekRIXTessCacheAttribute*& out, unsigned char create);
  MekStatus FindAttribute(MekRIXTessCacheAttribute*& out) { return FindOrCreateAttribute(out, 0); }
  // The resolution of the cell's factory, computed once; 0 without a cell, which is reported.
  double Resolution() { return _Binding.Resolution(); }
  // Takes the attribute off the cell when its list is empty, and forgets it.
  void DetachIfEmpty(MekRIXTessCacheAttribute& attribute);
  bool InContainerMode() const { return _GeomVisu == 1; }
  MekTessellateParamCacheContainer* GetContainer() const { return _Container; }

 private:
  int _GeomVisu = 0;
  MekCellCacheBinding<MekRIXTessCacheAttribute> _Binding;
  MekTessellateParamCacheContainer* _Container;
};
