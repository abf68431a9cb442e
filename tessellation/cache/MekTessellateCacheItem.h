#pragma once

#include "tessellation/cache/MekCacheItemData.h"
#include "tessellation/cache/MekTessellateParamCache.h"

class MekCell;
class MekRIXUVEdgeCacheMemPool;
class MekRIXUVEdgeMeshBasicItf;

// One tessellation of a cell in a classic or delta cache attribute, filed under its key: a compressed mesh, or a
// classic data cache with a byte that says whether it is a face inside-delta cache. Items live in a
// MekTessellateCacheItemList, which owns them. A null configuration stands for the running level.
class MekTessellateCacheItem final : public MekCacheItemData {
 public:
  MekTessellateCacheItem() = default;
  ~MekTessellateCacheItem() { Reset(); }

  const MekTessellateParamCache& GetKey() const { return _Key; }
  unsigned char GetDelta() const { return _Delta; }

  // An item without data matches nothing. With the check-level flag, the configuration's level must be the one the
  // item was made at; then the keys must match within the resolution.
  bool IsMatching(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration, double resolution,
                  unsigned char checkLevel) const;
  // Persistent, holding a data cache, and made by the latest tessellation code. An item that holds a blob never is.
  bool CanBeStreamed() const;

  // Resets the item and takes the blob over with the key, the configuration's level and the given code version. A
  // null blob or a size of 0 gives E_FAIL and leaves the item empty. The cell is not used.
  MekStatus Overwrite(const MekCell* cell, const MekTessellateParamCache& key,
                      const MekSoftwareConfiguration* configuration, const MekRIXUVTessCodeVersion& codeVersion,
                      unsigned char*& blob, std::uint32_t& size);
  // Resets the item and keeps a reference on the data cache, with the key, the configuration's level, the code level
  // in effect at it and the delta byte. S_OK.
  MekStatus Overwrite(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                      MekTessDataCache* dataCache, unsigned char delta = 0);
  // Releases the data and zeroes every field but the reference count.
  void Reset();

  // The data cache with a reference for the caller, or E_FAIL without one. The cell is not used.
  MekStatus GetDataCache(const MekCell* /*cell*/, MekTessDataCache*& out) const {
    return MekCacheItemData::GetDataCache(out);
  }

  // A classic item does not decode the compressed mesh it may hold: it writes the line of a failed decode on the
  // trace stream and gives E_FAIL, or E_OUTOFMEMORY when the decoded mesh cannot be made. Classic edges are decoded
  // through the classic edge access. The pool is not used.
  MekStatus GetEdgeMesh(const MekCell* cell, const MekSoftwareConfiguration* configuration,
                        MekRIXUVEdgeCacheMemPool* pool, MekRIXUVEdgeMeshBasicItf*& out) const;

  // The item record. Writing clears the persistent flag first, whatever follows; without an associated container on
  // the stream nothing is written or read, and the null-check hook is called.
  virtual void Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version);
  // Reads a record into the reset item. The cell type chooses the class of a data cache: an edge data cache for an
  // edge, an inside-delta cache (delta byte set) or a face data cache for a face; another cell type reads none. A
  // short or damaged record puts the stream in its failed state.
  virtual void UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);

 private:
  friend class MekTessellateCacheItemList;
  template <class>
  friend class MekCacheItemChain;

  MekTessellateParamCache _Key;
  unsigned char _Delta = 0;
  MekTessellateCacheItem* _Next = nullptr;
};
