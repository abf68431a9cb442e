/*
 * Makes ready-filled keys, caches, blobs and model streams from fixed values, so that a test
 * varies only the sag, the bytes or the stream level. The functions are independent of each other
 * and share no state.
 */
#include "tests/support/CacheItems.h"

#include <cstring>

#include "platform/system/MekTemporaryArray.h"
#include "tessellation/cache/MekCacheItemData.h"

MekTessellateParamCache ClassicKey(double sag) { return MekTessellateParamCache(sag, sag, 0.5, 10, 0, 0, 0, 0); }
MekRIXUVParam CompressedKey(double sag) { return MekRIXUVParam(sag, 7, 2, 1); }
MekRIXUVParam ClassicUVKey(double sag) { return MekRIXUVParam(sag, 0.5, 10, 0, 0); }

MekRef<MekTessFaceDataCache> SmallFaceCache() {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(0));
  cache->_Positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  cache->_Uvs = {0, 0, 1, 0, 0, 1};
  // A single normal serves all three points, while positions and UVs have one entry for each.
  cache->_Normals = {0, 0, 1};
  cache->_Triangles = {0, 1, 2};
  return cache;
}

MekRef<MekTessEdgeDataCache> SmallEdgeCache() {
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  cache->_Positions = {0, 0, 0, 1, 0, 0};
  cache->_Ws = {0, 1};
  return cache;
}

unsigned char* BookedBlob(const std::vector<unsigned char>& bytes) {
  auto* blob = static_cast<unsigned char*>(MekRIXemBook(bytes.size(), MekCacheItemData::kBlobCategory));
  std::memcpy(blob, bytes.data(), bytes.size());
  return blob;
}

std::vector<unsigned char> BytesOf(const MekRIXStream& stream) {
  return {stream.GetData(), stream.GetData() + stream.GetLength()};
}

ModelStream::ModelStream(MekRIXLevel level) {
  _Stream.SetLevel(level);
  // The stream keeps a link to the container, which is declared before it in the struct and so is
  // built first and destroyed last.
  _Stream.SetAssociatedContainer(_Container.get());
}

ModelStream::ModelStream(const std::vector<unsigned char>& bytes, MekRIXLevel level)
    : _Stream(bytes.data(), bytes.size()) {
  _Stream.SetLevel(level);
  _Stream.SetAssociatedContainer(_Container.get());
}
