#include "tessellation/cache/FaceCacheRecords.h"

#include "platform/model/MekTessFaceDataCache.h"

MekTessFaceCacheRecords::MekTessFaceCacheRecords(const MekTessFaceDataCache* cache) {
  if (!cache) return;
  floatPoints = cache->_Positions;
  normals = cache->_Normals;
  normalCount = static_cast<int>(cache->_Normals.size() / 3);
  singleNormal = (cache->_NormalFlags & MekTessFaceDataCache::kConstantNormal) != 0;
  uvs = cache->_Uvs;
  triangles = cache->_Triangles;
  strips = &cache->_Strips;
  fans = &cache->_Fans;
}
