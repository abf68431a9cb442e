#pragma once

#include "platform/system/MekStatus.h"
#include "tessellation/cache/MekCellCacheBinding.h"

class MekCell;
class MekRIXUVCacheAttribute;
class MekRIXUVParam;
class MekRIXUVTessCodeVersion;
class MekSoftwareConfiguration;
class MekTessDataCache;

// Reads and changes the UV caches of one cell, filed under MekRIXUVParam keys in the cell's UV attribute. Items
// match when they were made by the code level in effect at the configuration's level. Each operation passes on the
// item list's answer; without a cell it answers E_FAIL (false for IsCacheAvailable), and where the cell has no
// attribute, S_FALSE. An attribute whose list an operation empties leaves the cell.
//
// A null configuration stands for the running level. The edge and face accesses derive from it and add the meshes.
class MekRIXUVCacheAccess {
 public:
  MekRIXUVCacheAccess() = default;
  MekRIXUVCacheAccess(const MekRIXUVCacheAccess&) = delete;
  MekRIXUVCacheAccess& operator=(const MekRIXUVCacheAccess&) = delete;
  virtual ~MekRIXUVCacheAccess();

  // Binds the access to the cell and forgets the attribute found on the earlier one. The resolution stays as it was
  // computed for the earlier cell.
  void SetCell(MekCell& cell) { _Binding.SetCell(cell); }
  MekCell* GetCell() const { return _Binding.GetCell(); }

  MekStatus AddRefCacheItem(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration);
  MekStatus GetDataCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                         const MekTessDataCache*& out);
  MekStatus GetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned char& flag);
  unsigned char IsCacheAvailable(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration);
  MekStatus ReleaseCacheItem(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration);
  MekStatus RemoveFromCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration);
  MekStatus SetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, unsigned char flag);

  // A cell's UV cache read without decoding, at the given resolution. Both answer S_FALSE when the cell has no UV
  // attribute or no item matches. The classic cache comes with one reference for the caller; the blob stays the
  // item's, and S_FALSE also says the matching item holds none.
  static MekStatus GetClassicCacheOfCell(const MekCell* cell, const MekRIXUVParam& key,
                                         const MekSoftwareConfiguration* configuration, double resolution,
                                         const MekTessDataCache*& out);
  static MekStatus GetMeshBufferOfCell(const MekCell* cell, const MekRIXUVParam& key,
                                       const MekSoftwareConfiguration* configuration, double resolution, unsigned& size,
                                       const unsigned char*& blob, MekRIXUVTessCodeVersion& version);

 protected:
  // Files the cache (one more reference) under the key, replacing the matching item; the attribute is made when the
  // cell has none.
  MekStatus AddToCellCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                           MekTessDataCache* cache);
  // The cell's UV attribute, kept after the first lookup, made when create is set and the cell has none.
  MekStatus FindOrCreateAttribute(MekRIXUVCacheAttribute*& out, unsigned char create);
  MekStatus FindAttribute(MekRIXUVCacheAttribute*& out) { return FindOrCreateAttribute(out, 0); }
  double Resolution() { return _Binding.Resolution(); }
  // Takes the attribute off the cell when its list is empty, and forgets it.
  void DetachIfEmpty(MekRIXUVCacheAttribute& attribute);
  // Stores a mesh of the bound cell: its classic form under the classic-form debug option, else its compression, which
  // the UV attribute takes over; then, when the check option is on and the store succeeded, the check of what was
  // stored, whose failure leaves the entry in place. Store is the cell kind's: MakeClassic, Prepare, Compress, Check.
  template <class Store>
  MekStatus StoreMesh(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, const Store& store);

 private:
  MekCellCacheBinding<MekRIXUVCacheAttribute> _Binding;
};
