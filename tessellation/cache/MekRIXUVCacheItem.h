#pragma once

#include "tessellation/cache/MekCacheItemData.h"
#include "tessellation/cache/MekRIXUVParam.h"

class MekCell;
class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeMeshBasicItf;

// One tessellation of a cell in a UV cache attribute, filed under its key. The key's format tells what a complete
// item holds: a compressed mesh for a format other than 0, a classic data cache for format 0. Items live in a
// MekRIXUVCacheItemList, which owns them. A null configuration stands for the running level.
class MekRIXUVCacheItem final : public MekCacheItemData {
 public:
  MekRIXUVCacheItem() = default;
  ~MekRIXUVCacheItem() { Reset(); }

  const MekRIXUVParam& GetKey() const { return _Key; }

  // An item without data matches nothing. The code version in effect at the configuration's level must be the
  // item's, and the keys must match within the resolution.
  bool IsMatching(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution) const;
  // Persistent, holding the data of its key's form, and made by the latest tessellation code.
  bool CanBeStreamed() const;

  // As the classic item's: the blob is taken over, E_FAIL for a null blob or a size of 0. The cell is not used.
  MekStatus Overwrite(const MekCell* cell, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                      const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob, std::uint32_t& size);
  // Keeps a reference on the data cache, at the code level in effect at the configuration's level. S_OK.
  MekStatus Overwrite(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                      MekTessDataCache* dataCache);
  void Reset();

  MekStatus GetDataCache(const MekCell* /*cell*/, MekTessDataCache*& out) const {
    return MekCacheItemData::GetDataCache(out);
  }

  // Decodes this item's mesh of the edge, read back through the edge's own UV cache, into an edge-mesh view that the
  // caller deletes. A failed read or decode writes its line on the trace stream and gives E_FAIL; an object that
  // cannot be made gives E_OUTOFMEMORY. The pool is not used.
  MekStatus GetEdgeMesh(const MekCell* cell, const MekSoftwareConfiguration* configuration,
                        MekRIXUVEdgeCacheMemPool* pool, MekRIXUVEdgeMeshBasicItf*& out) const;

  // The item record, as the classic item's without the delta byte.
  virtual void Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version);
  // Reads a record into the reset item. An item whose code version is not the latest code level is reset again: it
  // stays in its list, empty, and matches nothing.
  virtual void UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);

 private:
  friend class MekRIXUVCacheItemList;
  template <class>
  friend class MekCacheItemChain;

  MekRIXUVParam _Key;
  MekRIXUVCacheItem* _Next = nullptr;
};
