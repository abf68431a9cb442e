#pragma once

#include <cstdint>

#include "platform/system/MekStatus.h"
#include "platform/system/MekVersionLevels.h"
#include "tessellation/cache/CachePooled.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

class MekRIXStream;
class MekRIXUVStreamVersion;
class MekSoftwareConfiguration;
class MekTessDataCache;

// What the two kinds of cache item hold besides their key: the levels the data were made at, the persistent flag, and
// the data, either a compressed mesh (a blob booked under category 120, owned) or a counted classic data cache (one
// reference held). The reference count is a plain integer that the item's list moves; the list destroys the item when
// it drops to 0. Items cannot be copied.
class MekCacheItemData : public MekCachePooled {
 public:
  static constexpr int kBlobCategory = 120;

  MekCacheItemData(const MekCacheItemData&) = delete;
  MekCacheItemData& operator=(const MekCacheItemData&) = delete;

  // A blob with a size, or a data cache.
  bool HasData() const { return (_BlobSize != 0 && _Blob) || _DataCache; }

  const MekRIXUVTessCodeVersion& GetCodeVersion() const { return _CodeVersion; }
  unsigned char GetPersistentFlag() const { return _Persistent; }
  void SetPersistentFlag(unsigned char flag) { _Persistent = flag; }
  std::uint16_t GetModellerLevel() const { return _ModellerLevel; }
  std::uint32_t GetBlobSize() const { return _BlobSize; }
  const unsigned char* GetBlob() const { return _Blob; }
  // The data cache, without a reference for the caller; null when there is none.
  const MekTessDataCache* PeekDataCache() const { return _DataCache; }

  int GetReferenceCount() const { return _References; }
  int AddRef() { return ++_References; }
  // The count left; the list destroys the item at 0.
  int DropReference() { return --_References; }

  // E_FAIL without a data cache; otherwise the cache with a reference that the caller owns.
  MekStatus GetDataCache(MekTessDataCache*& out) const;
  // Copies out the size, the blob (still the item's) and the code version. S_OK with both a size and a blob, S_FALSE
  // with neither, E_FAIL with only one.
  MekStatus GetMeshBuffer(std::uint32_t& size, const unsigned char*& blob, MekRIXUVTessCodeVersion& codeVersion) const;

  // For tests: puts a size and a blob booked under the blob category in place as they stand, even one without the
  // other, which no operation makes. The item frees the blob.
  void SetMeshBufferForTests(std::uint32_t size, unsigned char* blob) {
    ResetData();
    _BlobSize = size;
    _Blob = blob;
  }

 protected:
  MekCacheItemData() = default;
  ~MekCacheItemData() { ResetData(); }

  // Releases the data cache, frees the blob and zeroes every field but the reference count.
  void ResetData();
  // The level of the configuration (the running level without one), under the caller's name.
  void TakeLevel(const MekSoftwareConfiguration* configuration, const char* caller);
  // Takes the blob over (the caller's pointer and size become null and 0), or answers E_FAIL, taking nothing, for a
  // null blob or a size of 0.
  MekStatus TakeBlob(const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob, std::uint32_t& size);
  // Keeps a reference on the cache, at the code level of the item's modeller level.
  void TakeDataCache(MekTessDataCache* dataCache);

  // The fields of the record after the key: the modeller level, the code version and the blob size, then the blob's
  // bytes or whether a data cache follows. The caller writes the rest when this answers true.
  bool WriteDataHead(MekRIXStream& stream, const MekRIXUVStreamVersion& version) const;
  // Reads the same fields; reading stops, and false is answered, at the first failed read. A blob size above the bytes
  // left puts the stream in its failed state before anything is booked; a blob that fits but cannot be booked raises
  // the out-of-memory error with the given source. hasCache says whether a data cache record follows.
  bool ReadDataHead(MekRIXStream& stream, const MekRIXUVStreamVersion& version, const char* source, int line,
                    bool& hasCache);
  // Reads the data cache of a cell type: an edge data cache for an edge, for a face an inside-delta cache or a face
  // data cache. For another cell type nothing is made or read.
  void ReadDataCache(MekRIXStream& stream, unsigned cellType, bool insideDelta);

 private:
  MekRIXUVTessCodeVersion _CodeVersion;
  unsigned char _Persistent = 0;
  std::uint16_t _ModellerLevel = 0;
  std::uint32_t _BlobSize = 0;
  unsigned char* _Blob = nullptr;
  MekTessDataCache* _DataCache = nullptr;
  int _References = 1;
};
