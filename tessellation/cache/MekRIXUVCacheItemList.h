/*
 * Keeps the tessellations of one cache attribute in a chain and finds them by key, software
 * configuration and resolution together. Meshes enter either as a blob of bytes with its code
 * version or as a classic data cache, and come back through the getter for the wanted form.
 * Reference counts, persistence and removal are addressed by the same three values, so callers
 * need not hold item pointers.
 */
#pragma once

#include "tessellation/cache/MekCacheItemChain.h"
#include "tessellation/cache/MekRIXUVCacheItem.h"

// The items of a UV cache attribute, newest first; items read from a stream keep the streamed order. The operations
// are those of MekTessellateCacheItemList without the check-level flag: UV items compare code versions instead.
class MekRIXUVCacheItemList {
 public:
  MekRIXUVCacheItemList() = default;
  // Copying is off, so the chain and its items stay with one list; pass the list by reference.
  MekRIXUVCacheItemList(const MekRIXUVCacheItemList&) = delete;
  MekRIXUVCacheItemList& operator=(const MekRIXUVCacheItemList&) = delete;

  const MekRIXUVCacheItem* GetHead() const { return _Items.GetHead(); }
  // The link is read from the item itself, so take the next item before a call that may destroy
  // this one, such as Remove or RemoveAll.
  static const MekRIXUVCacheItem* GetNext(const MekRIXUVCacheItem& item) { return item._Next; }
  bool IsEmpty() const { return _Items.IsEmpty(); }
  int Count() const { return _Items.Count(); }

  // The list is const here but the item found is not, so a caller can change an item through a
  // const list.
  MekRIXUVCacheItem* Locate(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                            double resolution) const;
  // blob and size are non-const references, so the call can change the caller's variables; do not
  // rely on their earlier values afterwards.
  MekStatus AddOrOverwrite(const MekCell* cell, const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                           double resolution, const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                           std::uint32_t& size);
  MekStatus AddOrOverwrite(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                           MekTessDataCache* dataCache, const MekCell* cell);
  MekStatus AddRef(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution);
  MekStatus Release(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution);
  MekStatus Remove(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution);
  MekStatus GetDataCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                         const MekCell* cell, MekTessDataCache*& out) const;
  // out is null first; then the matching item's GetEdgeMesh. S_FALSE when nothing matches.
  MekStatus GetEdgeMesh(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                        const MekCell* cell, MekRIXUVEdgeCacheMemPool* pool, MekRIXUVEdgeMeshBasicItf*& out) const;
  MekStatus GetMeshBuffer(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                          std::uint32_t& size, const unsigned char*& blob, MekRIXUVTessCodeVersion& codeVersion) const;
  bool IsAvailable(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution) const;
  MekStatus GetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                          unsigned char& flag) const;
  MekStatus SetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution,
                          unsigned char flag);
  bool HasStreamableItem() const;

  // The list record and its reading, as those of MekTessellateCacheItemList.
  void Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);
  void UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);

  // Clears the chain without looking at a key; item pointers taken earlier must not be used
  // afterwards.
  void RemoveAll() { _Items.Clear(); }

 private:
  MekCacheItemChain<MekRIXUVCacheItem> _Items;
};
