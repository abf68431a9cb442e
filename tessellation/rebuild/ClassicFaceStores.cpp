// The mesher's result of a classic face made into the face's data cache: the iso form, the mesh form in the standard
// layout and the layout kept for display.
//
// The point walk, the topology and the turning of the display layout are those of the UV face record; what is the
// classic record's own is where the cache goes and how it is marked. The standard layout keeps the face's own
// orientation in the buffers and marks nothing. The display layout keeps its layout sign s = -(O x h), both as the
// buffers' orientation and as the cache's layout mark, so that a rebuild knows which way its triangles were turned.
// A new cache becomes the face's, with its buffers as the local ones, only once everything is in it.

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekFaceMeshWriter.h"
#include "tessellation/rebuild/MekFaceWTData.h"

MekTessFaceDataCache* MekFaceWTData::NewCache() const {
  return MekTessFaceDataCache::New(static_cast<int>(_NbUses), _CombinedCaches);
}

MekStatus MekFaceWTData::StoreData(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points,
                                   int isoCount, MekTessIsoIter* isoLines, const MekRIXUVCommonSettings* settings,
                                   const int* format) {
  if (!_Face) return E_FAIL;
  if (!_DataCache) {
    MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(NewCache());
    if (!cache) return E_OUTOFMEMORY;
    const MekStatus filled =
        MekFaceMeshWriter::FillIsoPoints(*cache, singleNormal != 0, pointCount, points, settings, format);
    // A cache of separate records stays unfilled, and nothing is attached.
    if (filled != S_OK || !cache->HoldsCombinedBuffers()) return filled;
    cache->SetLayoutMark(0);
    _LocalBuffers = cache->_PolyBuffers;
    _DataCache = std::move(cache);
    MeshChanged();
    _TrianglesOrientedAsSurf = 1;
    _LayoutSign = 0;
  }
  if (!_DataCache->_PolyBuffers) return S_OK;
  return MekFaceMeshWriter::WriteIsoLines(*_DataCache->_PolyBuffers, isoCount, isoLines);
}

MekStatus MekFaceWTData::StoreData(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points,
                                   int /*stripCount*/, MekRIXTessStripeIter* strips, int /*fanCount*/,
                                   MekRIXTessFanIter* fans, int /*polygonCount*/, MekRIXTessPolyIter* /*polygons*/,
                                   int /*triangleCount*/, MekRIXTessTrianIter* triangles,
                                   const MekRIXUVCommonSettings* settings, const int* format) {
  if (!_Face) return E_FAIL;
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(NewCache());
  if (!cache) return E_OUTOFMEMORY;
  const MekStatus filled = MekFaceMeshWriter::FillMesh(*cache, singleNormal != 0, pointCount, points, strips, fans,
                                                       triangles, settings, format, _Face->GetOrientation());
  if (filled != S_OK) return filled;
  cache->SetLayoutMark(0);
  _LocalBuffers = cache->_PolyBuffers;
  _DataCache = std::move(cache);
  MeshChanged();
  _TrianglesOrientedAsSurf = 1;
  _LayoutSign = 0;
  return S_OK;
}

MekStatus MekFaceWTData::StoreDataForGeomVisu(unsigned char singleNormal, int pointCount, MekRIXTessPointIter* points,
                                              int /*stripCount*/, MekRIXTessStripeIter* strips, int /*fanCount*/,
                                              MekRIXTessFanIter* fans, int /*polygonCount*/,
                                              MekRIXTessPolyIter* /*polygons*/, int /*triangleCount*/,
                                              MekRIXTessTrianIter* triangles, const MekRIXUVCommonSettings* settings,
                                              const int* /*format*/) {
  if (!_Face) return E_FAIL;
  // The display layout lives in combined buffers only, whatever form the record makes otherwise.
  MekRef<MekTessFaceDataCache> cache =
      MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(static_cast<int>(_NbUses), true));
  if (!cache) return E_OUTOFMEMORY;
  const short sign = _OrientationWrtSurf * _Orientation > 0 ? -1 : 1;
  const MekStatus filled = MekFaceMeshWriter::FillDisplay(*cache, singleNormal != 0, pointCount, points, strips, fans,
                                                          triangles, settings, sign);
  if (filled != S_OK) return filled;
  cache->_PolyBuffers->SetOrientation(sign);
  cache->SetLayoutMark(sign);
  _LocalBuffers = cache->_PolyBuffers;
  _DataCache = std::move(cache);
  MeshChanged();
  _TrianglesOrientedAsSurf = 0;
  _LayoutSign = sign;
  return S_OK;
}
