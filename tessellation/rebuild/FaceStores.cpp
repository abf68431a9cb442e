// The face's mesh from the mesher, kept as the face's data cache: the mesh form and the iso form.
//
// A cache of the combined form holds the mesh in poly buffers, whose indices are coordinate offsets (vertex × 3);
// one of the separate form holds a point record, a UV record, a normal record and a triangle-strip-fan record of
// plain vertex numbers. A planar face keeps one normal, that of its first point. The new cache becomes the face's
// only when everything is in it: a store that fails lets go of it, so that no half-built cache is ever attached.

#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/rebuild/MekFaceMeshWriter.h"
#include "tessellation/rebuild/MekRIXUVFaceTopology.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/results/MekTessIsoIter.h"

MekTessFaceDataCache* MekRIXUVFaceWTData::NewCache() const {
  return MekTessFaceDataCache::New(static_cast<int>(_Uses.size()), _CombinedCaches);
}

MekStatus MekFaceMeshWriter::FillMesh(MekTessFaceDataCache& cache, bool planar, int pointCount,
                                      MekRIXTessPointIter* points, MekRIXTessStripeIter* strips,
                                      MekRIXTessFanIter* fans, MekRIXTessTrianIter* triangles,
                                      const MekRIXUVCommonSettings* settings, const int* format, short orientation) {
  if (!points || pointCount < 1) return E_FAIL;
  const int cacheFormat = format ? *format : 0;
  MekMathPolyBuffers* buffers = cache.ReserveGeometryBuffers(pointCount, cacheFormat != 0, planar);
  if (cache.MakesCombinedBuffers() && !buffers) return E_OUTOFMEMORY;
  MekFaceMeshWriter writer(pointCount, planar, settings && settings->GenerateVertexUVs());
  if (buffers)
    writer.TargetBuffers(*buffers);
  else
    writer.TargetRecords(cache, cacheFormat);
  if (!writer.HasTargets() || !writer.WritePoints(*points)) return E_FAIL;

  MekRIXUVFaceTopology topology;
  if (!topology.Read(pointCount, strips, fans, triangles)) return E_FAIL;
  if (buffers) {
    topology.WriteTo(*buffers);
    buffers->SetOrientation(orientation);
  } else {
    topology.WriteTo(cache);
    cache._Orientation = orientation;
    cache._Planar = planar ? 1 : 0;
  }
  return S_OK;
}

MekStatus MekFaceMeshWriter::FillIsoPoints(MekTessFaceDataCache& cache, bool planar, int pointCount,
                                           MekRIXTessPointIter* points, const MekRIXUVCommonSettings* settings,
                                           const int* format) {
  if (!points || pointCount < 1) return E_FAIL;
  MekMathPolyBuffers* buffers = cache.ReserveGeometryBuffers(pointCount, format && *format != 0, planar);
  if (!buffers) return cache.MakesCombinedBuffers() ? E_OUTOFMEMORY : S_OK;
  MekFaceMeshWriter writer(pointCount, planar, settings && settings->GenerateVertexUVs());
  writer.TargetBuffers(*buffers);
  if (!writer.HasTargets() || !writer.WritePoints(*points)) return E_FAIL;
  return S_OK;
}

MekStatus MekRIXUVFaceWTData::StoreData(unsigned char planar, int pointCount, MekRIXTessPointIter* points,
                                        int /*stripCount*/, MekRIXTessStripeIter* strips, int /*fanCount*/,
                                        MekRIXTessFanIter* fans, int /*polygonCount*/, MekRIXTessPolyIter* /*polygons*/,
                                        int /*triangleCount*/, MekRIXTessTrianIter* triangles,
                                        const MekRIXUVCommonSettings* settings, const int* format) {
  if (!_Face) return E_FAIL;
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(NewCache());
  if (!cache) return E_OUTOFMEMORY;
  const MekStatus filled = MekFaceMeshWriter::FillMesh(*cache, planar != 0, pointCount, points, strips, fans, triangles,
                                                       settings, format, _Face->GetOrientation());
  if (filled != S_OK) return filled;
  _DataCache = std::move(cache);
  _TrianglesOrientedAsSurf = 1;
  return S_OK;
}

MekStatus MekRIXUVFaceWTData::StoreData(unsigned char planar, int pointCount, MekRIXTessPointIter* points, int isoCount,
                                        MekTessIsoIter* isoLines, const MekRIXUVCommonSettings* settings,
                                        const int* format) {
  if (!_Face) return E_FAIL;
  if (!_DataCache) {
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(NewCache());
    if (!cache) return E_OUTOFMEMORY;
    const MekStatus filled =
        MekFaceMeshWriter::FillIsoPoints(*cache, planar != 0, pointCount, points, settings, format);
    // A cache of separate records stays unfilled, and nothing is attached.
    if (filled != S_OK || !cache->HoldsCombinedBuffers()) return filled;
    _DataCache = std::move(cache);
  }
  if (!_DataCache->_PolyBuffers) return S_OK;
  return MekFaceMeshWriter::WriteIsoLines(*_DataCache->_PolyBuffers, isoCount, isoLines);
}
