// What both kinds of cache item hold besides their key, and the part of the item record that follows the key:
//
//   modeller level   2 bytes, low byte first
//   code version     1 byte under stream version 0, else 2
//   blob size        32-bit word
//   then             the blob's bytes when the size is not 0,
//                    else a Boolean: whether a data cache record follows (the classic item puts its delta Boolean
//                    between that Boolean and the data cache record).
//
// The reader trusts no size: a blob larger than the bytes left fails the stream before anything is booked.

#include <new>
#include <utility>

#include "platform/geometry/MekGeometricType.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "tessellation/cache/MekCacheItemData.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"
#include "tessellation/codec/MekRIXUVTessCodeLevels.h"

MekStatus MekCacheItemData::GetDataCache(MekTessDataCache*& out) const {
  if (!_DataCache) return E_FAIL;
  _DataCache->AddRef();
  out = _DataCache;
  return S_OK;
}

MekStatus MekCacheItemData::GetMeshBuffer(std::uint32_t& size, const unsigned char*& blob,
                                          MekRIXUVTessCodeVersion& codeVersion) const {
  size = _BlobSize;
  blob = _Blob;
  codeVersion = _CodeVersion;
  if (size != 0 && blob) return S_OK;
  if (size == 0 && !blob) return S_FALSE;
  return E_FAIL;
}

void MekCacheItemData::ResetData() {
  if (MekTessDataCache* cache = std::exchange(_DataCache, nullptr)) cache->Release();
  if (unsigned char* blob = std::exchange(_Blob, nullptr)) MekRIXemClear(blob, kBlobCategory);
  _BlobSize = 0;
  _CodeVersion = MekRIXUVTessCodeVersion();
  _Persistent = 0;
  _ModellerLevel = 0;
}

void MekCacheItemData::TakeLevel(const MekSoftwareConfiguration* configuration, const char* caller) {
  _ModellerLevel = static_cast<std::uint16_t>(GetRIXLevel(configuration, caller));
}

MekStatus MekCacheItemData::TakeBlob(const MekRIXUVTessCodeVersion& codeVersion, unsigned char*& blob,
                                     std::uint32_t& size) {
  if (!blob || size == 0) return E_FAIL;
  _CodeVersion = codeVersion;
  _Blob = std::exchange(blob, nullptr);
  _BlobSize = std::exchange(size, 0);
  return S_OK;
}

void MekCacheItemData::TakeDataCache(MekTessDataCache* dataCache) {
  _CodeVersion =
      MekRIXUVTessCodeVersion(MekRIXUVTessCodeLevels::GetTessCodeLevel(static_cast<MekRIXLevel>(_ModellerLevel)));
  if (dataCache) dataCache->AddRef();
  _DataCache = dataCache;
}

bool MekCacheItemData::WriteDataHead(MekRIXStream& stream, const MekRIXUVStreamVersion& version) const {
  const unsigned char level[2] = {static_cast<unsigned char>(_ModellerLevel & 0xFF),
                                  static_cast<unsigned char>(_ModellerLevel >> 8)};
  stream.WriteUChar(level, 2);
  _CodeVersion.Stream(*stream.GetImpl(), version);
  stream.WriteULong(_BlobSize);
  if (_BlobSize != 0) {
    stream.WriteUChar(_Blob, _BlobSize);
    return false;
  }
  stream.WriteBoolean(_DataCache != nullptr);
  return _DataCache != nullptr;
}

bool MekCacheItemData::ReadDataHead(MekRIXStream& stream, const MekRIXUVStreamVersion& version, const char* source,
                                    int line, bool& hasCache) {
  hasCache = false;
  unsigned char level[2] = {0, 0};
  if (!stream.ReadUChar(level, 2)) return false;
  _ModellerLevel = static_cast<std::uint16_t>(level[0] | level[1] << 8);
  std::uint32_t size = 0;
  if (!_CodeVersion.UnStream(*stream.GetImpl(), version) || !stream.ReadULong(size)) return false;
  if (size == 0) return stream.ReadBoolean(hasCache);
  if (size > stream.GetBytesLeft()) {
    stream.SetFailed();
    return false;
  }
  auto* blob = static_cast<unsigned char*>(MekRIXemBook(size, kBlobCategory));
  if (!blob) {
    MekRIXNoMoreMemoryError error(size);
    error.Setup(source, line);
    throw error;
  }
  _Blob = blob;
  _BlobSize = size;
  return stream.ReadUChar(_Blob, size);
}

void MekCacheItemData::ReadDataCache(MekRIXStream& stream, unsigned cellType, bool insideDelta) {
  MekTessDataCache* cache = nullptr;
  if (cellType == MekEdgeType)
    cache = MekTessEdgeDataCache::New();
  else if (cellType == MekFaceType)
    cache = insideDelta ? static_cast<MekTessDataCache*>(new (std::nothrow) MekTessFaceInsideDeltaCache)
                        : MekTessFaceDataCache::New(0);
  else
    return;
  if (!cache) MekError::Throw(MekRIXNoMoreMemoryError(sizeof(MekTessFaceDataCache)));
  _DataCache = cache;
  cache->UnStream(stream);
}
