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
#include "tessellation/rebuild/MekRIXUVFaceTopology.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/results/MekTessIsoIter.h"

// The targets of one store and the walk of the points into them.
class MekRIXUVFaceWTData::MeshWriter {
 public:
  MeshWriter(int pointCount, bool planar, bool wantsUvs)
      : _PointCount(pointCount), _Planar(planar), _WantsUvs(wantsUvs) {}

  // The poly buffers' arrays: double coordinates for buffers of double precision, else float ones.
  void TargetBuffers(MekMathPolyBuffers& buffers) {
    if (buffers.IsDoublePrecision())
      _Doubles = buffers.GetVertexDoubleCoordinatesBuffer_ForUpdate();
    else
      _Floats = buffers.GetVertexCoordinatesBuffer_ForUpdate();
    _Normals = buffers.GetVertexVectorBuffer_ForUpdate();
    if (_WantsUvs) _Uvs = buffers.GetVertexUVBuffer_ForUpdate();
  }
  // The separate records: floats for format 0, doubles for format 1, no points for any other.
  void TargetRecords(MekTessFaceDataCache& cache, int format) {
    if (format == 0)
      _Floats = cache.NewVertexPositionCache(_PointCount);
    else if (format == 1)
      _Doubles = cache.NewVertexDoublePositionCache(_PointCount);
    if (_WantsUvs) _Uvs = cache.NewVertexUVParamCache(_PointCount);
    _Normals = cache.NewVertexNormalCache(_Planar ? 1 : _PointCount);
  }
  bool HasTargets() const { return (_Floats || _Doubles) && _Normals && (!_WantsUvs || _Uvs); }

  // False for a point that lacks what is wanted of it, or whose number is outside the count.
  bool WritePoints(MekRIXTessPointIter& points) const {
    bool first = true;
    for (points.Reset(); !points.IsExhausted(); points.GoToNext(), first = false) {
      const int k = points.GetPointNu();
      const double* xyz = points.GetPointXyz();
      if (k < 0 || k >= _PointCount || !xyz) return false;
      for (int axis = 0; axis < 3; ++axis) {
        if (_Floats)
          _Floats[3 * k + axis] = static_cast<float>(xyz[axis]);
        else
          _Doubles[3 * k + axis] = xyz[axis];
      }
      if (_WantsUvs) {
        const double* uv = points.GetPointUv();
        if (!uv) return false;
        _Uvs[2 * k] = uv[0];
        _Uvs[2 * k + 1] = uv[1];
      }
      if (_Planar && !first) continue;
      const MekMathVector* normal = nullptr;
      if (!points.GetPointNor(normal) || !normal) return false;
      const int row = _Planar ? 0 : k;
      _Normals[3 * row] = static_cast<float>(normal->GetX());
      _Normals[3 * row + 1] = static_cast<float>(normal->GetY());
      _Normals[3 * row + 2] = static_cast<float>(normal->GetZ());
    }
    return true;
  }

 private:
  int _PointCount;
  bool _Planar;
  bool _WantsUvs;
  float* _Floats = nullptr;
  double* _Doubles = nullptr;
  double* _Uvs = nullptr;
  float* _Normals = nullptr;
};

MekTessFaceDataCache* MekRIXUVFaceWTData::NewCache() const {
  return MekTessFaceDataCache::New(static_cast<int>(_Uses.size()), _CombinedCaches);
}

MekStatus MekRIXUVFaceWTData::StoreData(unsigned char planar, int pointCount, MekRIXTessPointIter* points,
                                        int /*stripCount*/, MekRIXTessStripeIter* strips, int /*fanCount*/,
                                        MekRIXTessFanIter* fans, int /*polygonCount*/, MekRIXTessPolyIter* /*polygons*/,
                                        int /*triangleCount*/, MekRIXTessTrianIter* triangles,
                                        const MekRIXUVCommonSettings* settings, const int* format) {
  if (!_Face) return E_FAIL;
  MekRef<MekTessFaceDataCache> cache = MekRef<MekTessFaceDataCache>::Adopt(NewCache());
  if (!cache) return E_OUTOFMEMORY;
  if (!points || pointCount < 1) return E_FAIL;
  const int cacheFormat = format ? *format : 0;
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(pointCount, cacheFormat != 0, planar != 0);
  if (cache->MakesCombinedBuffers() && !buffers) return E_OUTOFMEMORY;
  MeshWriter writer(pointCount, planar != 0, settings && settings->GenerateVertexUVs());
  if (buffers)
    writer.TargetBuffers(*buffers);
  else
    writer.TargetRecords(*cache, cacheFormat);
  if (!writer.HasTargets() || !writer.WritePoints(*points)) return E_FAIL;

  MekRIXUVFaceTopology topology;
  if (!topology.Read(pointCount, strips, fans, triangles)) return E_FAIL;
  const short orientation = _Face->GetOrientation();
  if (buffers) {
    topology.WriteTo(*buffers);
    buffers->SetOrientation(orientation);
  } else {
    topology.WriteTo(*cache);
    cache->_Orientation = orientation;
    cache->_Planar = planar;
  }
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
    if (!points || pointCount < 1) return E_FAIL;
    MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(pointCount, format && *format != 0, planar != 0);
    // A cache of separate records has nowhere to put iso lines: it stays unfilled and nothing is attached.
    if (!buffers) return cache->MakesCombinedBuffers() ? E_OUTOFMEMORY : S_OK;
    MeshWriter writer(pointCount, planar != 0, settings && settings->GenerateVertexUVs());
    writer.TargetBuffers(*buffers);
    if (!writer.HasTargets() || !writer.WritePoints(*points)) return E_FAIL;
    _DataCache = std::move(cache);
  }
  if (isoCount < 1 || !isoLines || !_DataCache->_PolyBuffers) return S_OK;
  MekMathPolyBuffers& buffers = *_DataCache->_PolyBuffers;
  int total = 0;
  const int lines = isoLines->GetNbIso(total);
  std::vector<int> counts(static_cast<std::size_t>(std::max(lines, 0))), indices(std::max(total, 0));
  if (lines > 0) isoLines->GetIsoAllNuPts(counts.data(), indices.data());
  for (const int index : indices)
    if (index < 0 || index >= buffers.GetNbVertices()) return E_FAIL;
  buffers.InitializeVertexLines(lines, total);
  std::copy(counts.begin(), counts.end(), buffers.GetVertexLineCountsBuffer_ForUpdate());
  int* to = buffers.GetVertexLineIndicesBuffer_ForUpdate();
  for (const int index : indices) *to++ = 3 * index;
  return S_OK;
}
