// The two item lists. Both run the same operations over their chain of items; they differ in what matches (the
// classic list passes its check-level flag on, the UV list compares code versions) and in the smallest item record.
//
// A list record is an empty-list Boolean, then for each streamable item its record and a last-item Boolean. The reader
// trusts nothing it reads: it stops at the first failed read, leaving the list empty and the stream failed, and makes
// no item for a record that the bytes left cannot hold, so that a damaged stream can neither run on nor book more
// items than its bytes justify.

#include <cstddef>
#include <new>

#include "platform/stream/MekRIXStream.h"
#include "tessellation/cache/MekRIXUVCacheItemList.h"
#include "tessellation/cache/MekTessellateCacheItemList.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"

namespace {

// The smallest records: the key, the modeller level, a one-byte code version, the blob size and one byte (a data
// Boolean or a blob's byte), then the list's last-item Boolean.
constexpr std::size_t kItemTailBytes = 2 + 1 + 4 + 1 + 1;
// Comes to 46 bytes: 32 + 4 + 1 for the front part and 9 for the tail. UnStream compares this with
// the bytes left before it makes an item, so it must stay a lower bound. If a record can get
// shorter, lower it too, or valid short lists are refused.
constexpr std::size_t kSmallestClassicItemBytes = 4 * 8 + 2 * 2 + 1 + kItemTailBytes;
// Comes to 12 bytes, 3 for the key and 9 for the tail.
constexpr std::size_t kSmallestUVItemBytes = 3 + kItemTailBytes;

// The operations that both lists share, over a chain and a predicate that says which item matches.
template <class Item>
struct ListOperations {
  // Refers to the list's own chain, so an instance is just a view and must not outlive the list.
  // The reference also lets const methods reach a mutable chain, so keeping them free of changes
  // is up to their code.
  MekCacheItemChain<Item>& _Items;

  // Gives the matching item to write, or a new one if none matches, and returns what write
  // returns. Running out of memory leaves the chain as it was.
  template <class Matches, class Write>
  MekStatus AddOrOverwrite(Matches matches, Write write) {
    Item* item = _Items.Find(matches);
    if (!item) {
      item = new (std::nothrow) Item;
      if (!item) return E_OUTOFMEMORY;
      // Linked before it is written, so the chain already holds the item if write fails. Such an
      // item has been reset, and the matching predicates pass over items without data.
      _Items.PushFront(item);
    }
    return write(*item);
  }

  // A miss is not reported: the status is S_OK whether or not an item matched, so a caller that
  // needs to know must ask IsAvailable.
  template <class Matches>
  MekStatus AddRef(Matches matches) {
    if (Item* item = _Items.Find(matches)) item->AddRef();
    return S_OK;
  }

  // Drops one reference and destroys the item once DropReference gives zero or less, so pointers
  // got from Locate may dangle afterwards. As in AddRef, a miss still gives S_OK.
  template <class Matches>
  MekStatus Release(Matches matches) {
    if (Item* item = _Items.Find(matches); item && item->DropReference() <= 0) _Items.Destroy(item);
    return S_OK;
  }

  // Destroys the matching item whatever its reference count, unlike Release. Removing something
  // that is not in the list counts as success.
  template <class Matches>
  MekStatus Remove(Matches matches) {
    if (Item* item = _Items.Find(matches)) _Items.Destroy(item);
    return S_OK;
  }

  template <class Matches>
  MekStatus GetDataCache(Matches matches, const MekCell* cell, MekTessDataCache*& out) const {
    // Cleared before the search so that a miss gives a null pointer along with S_FALSE, not the
    // caller's old value.
    out = nullptr;
    const Item* item = _Items.Find(matches);
    return item ? item->GetDataCache(cell, out) : S_FALSE;
  }

  // The configuration is used twice: inside the predicate to choose the item, and again by the
  // item when it gives its edge mesh.
  template <class Matches>
  MekStatus GetEdgeMesh(Matches matches, const MekCell* cell, const MekSoftwareConfiguration* configuration,
                        MekRIXUVEdgeCacheMemPool* pool, MekRIXUVEdgeMeshBasicItf*& out) const {
    out = nullptr;
    const Item* item = _Items.Find(matches);
    return item ? item->GetEdgeMesh(cell, configuration, pool, out) : S_FALSE;
  }

  // On a miss, size, blob and codeVersion keep the values the caller passed in, so they may be
  // read only after the status has been checked.
  template <class Matches>
  MekStatus GetMeshBuffer(Matches matches, std::uint32_t& size, const unsigned char*& blob,
                          MekRIXUVTessCodeVersion& codeVersion) const {
    const Item* item = _Items.Find(matches);
    return item ? item->GetMeshBuffer(size, blob, codeVersion) : S_FALSE;
  }

  // Reports whether the item would really be saved, not the raw flag. An item whose flag is set
  // but whose code version is not the latest gives flag 0 with S_OK; S_FALSE means that no item
  // matched.
  template <class Matches>
  MekStatus GetPersistent(Matches matches, unsigned char& flag) const {
    flag = 0;
    const Item* item = _Items.Find(matches);
    if (!item) return S_FALSE;
    flag = item->CanBeStreamed() ? 1 : 0;
    return S_OK;
  }

  // Sets the flag first because CanBeStreamed reads it, then takes it back if the item still
  // cannot be saved. Passing 0 therefore clears the flag and returns S_FALSE too, since an item
  // without the flag is never streamable.
  template <class Matches>
  MekStatus SetPersistent(Matches matches, unsigned char flag) {
    Item* item = _Items.Find(matches);
    if (!item) return S_FALSE;
    item->SetPersistentFlag(flag);
    if (item->CanBeStreamed()) return S_OK;
    item->SetPersistentFlag(0);
    return S_FALSE;
  }

  bool HasStreamableItem() const {
    return _Items.Any([](const Item& item) { return item.CanBeStreamed(); });
  }

  // Item records do not depend on the cell type.
  void Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version) {
    // Must be worked out before the loop, because streaming an item clears its persistent flag.
    // For items A, B, C where B is not streamable, the output is false, A, false, C, true; with
    // nothing to save it is a single true.
    stream.WriteBoolean(!HasStreamableItem());
    Item* item = NextStreamable(_Items.GetHead());
    while (item) {
      item->Stream(stream, version);
      // Looked up from the item's successor and before the Boolean is written, since that Boolean
      // tells the reader whether another record follows. The item just written no longer counts as
      // streamable, but its link in the chain still leads on.
      Item* next = NextStreamable(MekCacheItemChain<Item>::Next(*item));
      stream.WriteBoolean(next == nullptr);
      item = next;
    }
  }

  // Replaces the whole content of the list with what the stream holds. Afterwards the list has
  // either every record that was read or, on failure, nothing.
  void UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType,
                std::size_t smallestItemBytes) {
    _Items.Clear();
    bool empty = true;
    if (!stream.ReadBoolean(empty)) return Fail(stream);
    // Handed to each Append call so that the items keep the order of the stream; PushFront would
    // reverse them.
    Item* last = nullptr;
    // The empty-list Boolean doubles as the first last-item Boolean: true skips the loop, false
    // asks for at least one record.
    for (bool isLast = empty; !isLast;) {
      // For a classic list with 30 bytes left, 30 is below 46, so the read fails here before an
      // item is allocated.
      if (stream.GetBytesLeft() < smallestItemBytes) return Fail(stream);
      Item* item = new Item;
      // Appended before it is read, so that Clear in Fail also disposes of a half-read item.
      _Items.Append(item, last);
      item->UnStream(stream, version, cellType);
      // HasFailed is tested first, so the last-item Boolean is not read after a broken record. An
      // item can return early from its UnStream without a status; the stream's failed state is
      // what carries the error to this point.
      if (stream.HasFailed() || !stream.ReadBoolean(isLast)) return Fail(stream);
    }
  }

  // Returns the given item itself if it qualifies, so a caller that wants to move on must pass the
  // successor. Null is accepted and gives null, which ends the walk in Stream.
  static Item* NextStreamable(Item* item) {
    while (item && !item->CanBeStreamed()) item = MekCacheItemChain<Item>::Next(*item);
    return item;
  }

  // Empties the list as well as marking the stream, so no caller sees the records read before the
  // failure.
  void Fail(MekRIXStream& stream) {
    _Items.Clear();
    stream.SetFailed();
  }
};

// Picked in the non-const list methods, where the chain may be changed.
template <class Item>
ListOperations<Item> Operate(MekCacheItemChain<Item>& items) {
  return {items};
}
// Picked in the const list methods. The cast is needed because the struct holds a non-const
// reference; returning a const object makes up for it, as only the const operations can then be
// called, and those do not alter the chain.
template <class Item>
const ListOperations<Item> Operate(const MekCacheItemChain<Item>& items) {
  return {const_cast<MekCacheItemChain<Item>&>(items)};
}

}  // namespace

// --- MekTessellateCacheItemList ----------------------------------------------------------------------------------

namespace {

// The predicate holds the key by reference and the configuration as a plain pointer, so it must be
// used within the call that made it and never stored.
auto Matching(const MekTessellateParamCache& key, const MekSoftwareConfiguration* configuration, double resolution,
              unsigned char checkLevel) {
  return [&key, configuration, resolution, checkLevel](const MekTessellateCacheItem& item) {
    return item.IsMatching(key, configuration, resolution, checkLevel);
  };
}

// Overload chosen by the key type. It has no check level, because a UV item always compares its
// code version with the one that the configuration asks for.
auto Matching(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration, double resolution) {
  return [&key, configuration, resolution](const MekRIXUVCacheItem& item) {
    return item.IsMatching(key, configuration, resolution);
  };
}

}  // namespace

// The list keeps the item, so the pointer is good only until Release, Remove or UnStream destroys
// it. Null means no match.
MekTessellateCacheItem* MekTessellateCacheItemList::Locate(const MekTessellateParamCache& key,
                                                           const MekSoftwareConfiguration* configuration,
                                                           double resolution, unsigned char checkLevel) const {
  return _Items.Find(Matching(key, configuration, resolution, checkLevel));
}

// The resolution and check level only steer the search and are not passed to the item. With
// checkLevel 0, an item made at another modeller level also matches and is overwritten; with a
// non-zero one, a new item is added beside it.
MekStatus MekTessellateCacheItemList::AddOrOverwrite(const MekCell* cell, const MekTessellateParamCache& key,
                                                     const MekSoftwareConfiguration* configuration, double resolution,
                                                     const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                                                     std::uint32_t& size, unsigned char checkLevel) {
  return Operate(_Items).AddOrOverwrite(
      Matching(key, configuration, resolution, checkLevel),
      [&](MekTessellateCacheItem& item) { return item.Overwrite(cell, key, configuration, codeVersion, blob, size); });
}

MekStatus MekTessellateCacheItemList::AddOrOverwrite(const MekTessellateParamCache& key,
                                                     const MekSoftwareConfiguration* configuration, double resolution,
                                                     MekTessDataCache* dataCache, const MekCell* /*cell*/,
                                                     unsigned char delta, unsigned char checkLevel) {
  return Operate(_Items).AddOrOverwrite(
      Matching(key, configuration, resolution, checkLevel),
      [&](MekTessellateCacheItem& item) { return item.Overwrite(key, configuration, dataCache, delta); });
}

MekStatus MekTessellateCacheItemList::AddRef(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration, double resolution,
                                             unsigned char checkLevel) {
  return Operate(_Items).AddRef(Matching(key, configuration, resolution, checkLevel));
}

MekStatus MekTessellateCacheItemList::Release(const MekTessellateParamCache& key,
                                              const MekSoftwareConfiguration* configuration, double resolution,
                                              unsigned char checkLevel) {
  return Operate(_Items).Release(Matching(key, configuration, resolution, checkLevel));
}

MekStatus MekTessellateCacheItemList::Remove(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration, double resolution,
                                             unsigned char checkLevel) {
  return Operate(_Items).Remove(Matching(key, configuration, resolution, checkLevel));
}

MekStatus MekTessellateCacheItemList::GetDataCache(const MekTessellateParamCache& key,
                                                   const MekSoftwareConfiguration* configuration, double resolution,
                                                   const MekCell* cell, MekTessDataCache*& out,
                                                   unsigned char checkLevel) const {
  return Operate(_Items).GetDataCache(Matching(key, configuration, resolution, checkLevel), cell, out);
}

MekStatus MekTessellateCacheItemList::GetEdgeMesh(const MekTessellateParamCache& key,
                                                  const MekSoftwareConfiguration* configuration, double resolution,
                                                  const MekCell* cell, MekRIXUVEdgeCacheMemPool* pool,
                                                  MekRIXUVEdgeMeshBasicItf*& out, unsigned char checkLevel) const {
  return Operate(_Items).GetEdgeMesh(Matching(key, configuration, resolution, checkLevel), cell, configuration, pool,
                                     out);
}

MekStatus MekTessellateCacheItemList::GetMeshBuffer(const MekTessellateParamCache& key,
                                                    const MekSoftwareConfiguration* configuration, double resolution,
                                                    std::uint32_t& size, const unsigned char*& blob,
                                                    MekRIXUVTessCodeVersion& codeVersion,
                                                    unsigned char checkLevel) const {
  return Operate(_Items).GetMeshBuffer(Matching(key, configuration, resolution, checkLevel), size, blob, codeVersion);
}

// True says that a matching item has data, not in which form, so asking for a particular form may
// still give nothing. No reference is taken.
bool MekTessellateCacheItemList::IsAvailable(const MekTessellateParamCache& key,
                                             const MekSoftwareConfiguration* configuration, double resolution,
                                             unsigned char checkLevel) const {
  return _Items.Any(Matching(key, configuration, resolution, checkLevel));
}

MekStatus MekTessellateCacheItemList::GetPersistent(const MekTessellateParamCache& key,
                                                    const MekSoftwareConfiguration* configuration, double resolution,
                                                    unsigned char& flag, unsigned char checkLevel) const {
  return Operate(_Items).GetPersistent(Matching(key, configuration, resolution, checkLevel), flag);
}

MekStatus MekTessellateCacheItemList::SetPersistent(const MekTessellateParamCache& key,
                                                    const MekSoftwareConfiguration* configuration, double resolution,
                                                    unsigned char flag, unsigned char checkLevel) {
  return Operate(_Items).SetPersistent(Matching(key, configuration, resolution, checkLevel), flag);
}

bool MekTessellateCacheItemList::HasStreamableItem() const { return Operate(_Items).HasStreamableItem(); }

void MekTessellateCacheItemList::Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version,
                                        unsigned /*cellType*/) {
  Operate(_Items).Stream(stream, version);
}

// The cell type matters only here, where data caches are rebuilt; Stream ignores it.
void MekTessellateCacheItemList::UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version,
                                          unsigned cellType) {
  Operate(_Items).UnStream(stream, version, cellType, kSmallestClassicItemBytes);
}

// --- MekRIXUVCacheItemList ---------------------------------------------------------------------------------------

MekRIXUVCacheItem* MekRIXUVCacheItemList::Locate(const MekRIXUVParam& key,
                                                 const MekSoftwareConfiguration* configuration,
                                                 double resolution) const {
  return _Items.Find(Matching(key, configuration, resolution));
}

// The item is searched for by the code version derived from the configuration, while codeVersion
// is the one handed over with the blob. Callers should pass a pair that agrees, as lookups go by
// the configuration.
MekStatus MekRIXUVCacheItemList::AddOrOverwrite(const MekCell* cell, const MekRIXUVParam& key,
                                                const MekSoftwareConfiguration* configuration, double resolution,
                                                const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                                                std::uint32_t& size) {
  return Operate(_Items).AddOrOverwrite(Matching(key, configuration, resolution), [&](MekRIXUVCacheItem& item) {
    return item.Overwrite(cell, key, configuration, codeVersion, blob, size);
  });
}

MekStatus MekRIXUVCacheItemList::AddOrOverwrite(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                                double resolution, MekTessDataCache* dataCache,
                                                const MekCell* /*cell*/) {
  return Operate(_Items).AddOrOverwrite(Matching(key, configuration, resolution), [&](MekRIXUVCacheItem& item) {
    return item.Overwrite(key, configuration, dataCache);
  });
}

MekStatus MekRIXUVCacheItemList::AddRef(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                        double resolution) {
  return Operate(_Items).AddRef(Matching(key, configuration, resolution));
}

// Matches by the configuration's code version as well as the key, so release with the same
// configuration as was used for AddRef; with another level the item may not be found, and the
// status is S_OK all the same.
MekStatus MekRIXUVCacheItemList::Release(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                         double resolution) {
  return Operate(_Items).Release(Matching(key, configuration, resolution));
}

MekStatus MekRIXUVCacheItemList::Remove(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                        double resolution) {
  return Operate(_Items).Remove(Matching(key, configuration, resolution));
}

MekStatus MekRIXUVCacheItemList::GetDataCache(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                              double resolution, const MekCell* cell, MekTessDataCache*& out) const {
  return Operate(_Items).GetDataCache(Matching(key, configuration, resolution), cell, out);
}

MekStatus MekRIXUVCacheItemList::GetEdgeMesh(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                             double resolution, const MekCell* cell, MekRIXUVEdgeCacheMemPool* pool,
                                             MekRIXUVEdgeMeshBasicItf*& out) const {
  return Operate(_Items).GetEdgeMesh(Matching(key, configuration, resolution), cell, configuration, pool, out);
}

MekStatus MekRIXUVCacheItemList::GetMeshBuffer(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                               double resolution, std::uint32_t& size, const unsigned char*& blob,
                                               MekRIXUVTessCodeVersion& codeVersion) const {
  return Operate(_Items).GetMeshBuffer(Matching(key, configuration, resolution), size, blob, codeVersion);
}

bool MekRIXUVCacheItemList::IsAvailable(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                        double resolution) const {
  return _Items.Any(Matching(key, configuration, resolution));
}

MekStatus MekRIXUVCacheItemList::GetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                               double resolution, unsigned char& flag) const {
  return Operate(_Items).GetPersistent(Matching(key, configuration, resolution), flag);
}

// Success needs the form that the key's format calls for and the latest code version; otherwise
// the flag ends up 0 and the status is S_FALSE.
MekStatus MekRIXUVCacheItemList::SetPersistent(const MekRIXUVParam& key, const MekSoftwareConfiguration* configuration,
                                               double resolution, unsigned char flag) {
  return Operate(_Items).SetPersistent(Matching(key, configuration, resolution), flag);
}

bool MekRIXUVCacheItemList::HasStreamableItem() const { return Operate(_Items).HasStreamableItem(); }

void MekRIXUVCacheItemList::Stream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned /*cellType*/) {
  Operate(_Items).Stream(stream, version);
}

// Passes the 12-byte minimum, not the classic 46, which would refuse short but valid UV records at
// the end of a stream.
void MekRIXUVCacheItemList::UnStream(MekRIXStream& stream, const MekRIXUVStreamVersion& version, unsigned cellType) {
  Operate(_Items).UnStream(stream, version, cellType, kSmallestUVItemBytes);
}
