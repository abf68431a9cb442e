#pragma once

#include "tessellation/cache/MekCacheItemChain.h"
#include "tessellation/cache/MekTessellateCacheItem.h"

// The items of a classic or delta cache attribute, newest first; items read from a stream keep the streamed order.
// Every lookup finds the first item from the head that matches the key, the configuration and the resolution; the
// trailing check-level flag of each operation says whether the configuration's level must be the item's.
class MekTessellateCacheItemList {
 public:
  MekTessellateCacheItemList() = default;
  MekTessellateCacheItemList(const MekTessellateCacheItemList&) = delete;
  MekTessellateCacheItemList& operator=(const MekTessellateCacheItemList&) = delete;

  // The head, null when the list is empty; items follow through GetNext.
  const MekTessellateCacheItem* GetHead() const { return _Items.GetHead(); }
  static const MekTessellateCacheItem* GetNext(const MekTessellateCacheItem& item) { return item._Next; }
  bool IsEmpty() const { return _Items.IsEmpty(); }
  int Count() const { return _Items.Count(); }

  MekTessellateCacheItem* Locate(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                                 double resolution, unsigned char checkLevel) const;

  // Overwrites the matching item, or a new one put at the head, with the compressed mesh: E_OUTOFMEMORY when a new
  // item cannot be made, else the item's Overwrite result.
  MekStatus AddOrOverwrite(const MekCell* cell, const MekTessellateParamCache& key,
                           const MekSoftwareConfiguration* configuration, double resolution,
                           const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob, std::uint32_t& size,
                           unsigned char checkLevel);
  // The same with a classic data cache and its delta byte.
  MekStatus AddOrOverwrite(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                           double resolution, MekTessDataCache* dataCache, const MekCell* cell, unsigned char delta,
                           unsigned char checkLevel);

  // The matching item's count grows by 1. S_OK, also when nothing matches.
  MekStatus AddRef(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration, double resolution,
                   unsigned char checkLevel);
  // The matching item's count drops by 1; at 0 it is unlinked and destroyed. S_OK, also when nothing matches.
  MekStatus Release(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                    double resolution, unsigned char checkLevel);
  // The matching item is unlinked and destroyed, whatever its count. S_OK, also when nothing matches.
  MekStatus Remove(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration, double resolution,
                   unsigned char checkLevel);

  // out is null first; then the matching item's GetDataCache. S_FALSE when nothing matches.
  MekStatus GetDataCache(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                         double resolution, const MekCell* cell, MekTessDataCache*& out,
                         unsigned char checkLevel) const;
  // out is null first; then the matching item's GetEdgeMesh. S_FALSE when nothing matches.
  MekStatus GetEdgeMesh(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                        double resolution, const MekCell* cell, MekRIXUVEdgeCacheMemPool* pool,
                        MekRIXUVEdgeMeshBasicItf*& out, unsigned char checkLevel) const;
  // The matching item's GetMeshBuffer; S_FALSE when nothing matches.
  MekStatus GetMeshBuffer(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          double resolution, std::uint32_t& size, const unsigned char*& blob,
                          MekRIXUVTessCodeVersion& codeVersion, unsigned char checkLevel) const;
  bool IsAvailable(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration, double resolution,
                   unsigned char checkLevel) const;

  // flag is 0 first, then whether the matching item can be streamed (not its stored flag): S_OK, or S_FALSE when
  // nothing matches.
  MekStatus GetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          double resolution, unsigned char& flag, unsigned char checkLevel) const;
  // Stores the flag in the matching item, and sets it back to 0 when the item then cannot be streamed: S_OK when it
  // can be streamed afterwards, else S_FALSE; S_FALSE when nothing matches.
  MekStatus SetPersistent(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration,
                          double resolution, unsigned char flag, unsigned char checkLevel);
  bool HasStreamableItem() const;

  // The list record: an empty-list Boolean, then each streamable item's record followed by a last-item Boolean.
  // Items written are no longer persistent.
  void Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);
  // Reads a list record into the emptied list. Reading stops at the first failed read, which leaves the list empty
  // and the stream failed; a record that promises an item the bytes left cannot hold fails before the item is made.
  // An item or a blob that cannot be booked raises the out-of-memory error, keeping the items read before it.
  void UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType);

  void RemoveAll() { _Items.Clear(); }

 private:
  MekCacheItemChain<MekTessellateCacheItem> _Items;
};
