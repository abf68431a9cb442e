#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/MekMathVector.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekStatus.h"
#include "tessellation/results/MekTessIsoIter.h"

class MekRIXUVCommonSettings;

// The targets of one face store and the walk of the mesher's points into them, shared by the classic and the UV
// face records: positions in the precision of the target, a UV per point when wanted, and a normal per point or,
// for a planar face, the first point's alone.
class MekFaceMeshWriter {
 public:
  MekFaceMeshWriter(int pointCount, bool planar, bool wantsUvs)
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

  // A new cache filled with the mesh form of a face: its points in the format's precision (none or 0 single, 1
  // double; a cache of separate records takes no other) and its topology, the orientation given in the buffers'
  // field or in the triangle-strip-fan record. E_OUTOFMEMORY when combined buffers cannot be made, E_FAIL for points
  // or a topology that the cache cannot take. The face stores attach the cache only on S_OK.
  static MekStatus FillMesh(MekTessFaceDataCache& cache, bool planar, int pointCount, MekRIXTessPointIter* points,
                            MekRIXTessStripeIter* strips, MekRIXTessFanIter* fans, MekRIXTessTrianIter* triangles,
                            const MekRIXUVCommonSettings* settings, const int* format, short orientation);
  // A new cache filled with the layout kept for display, in single precision: for a layout sign of -1 the normals
  // negated and every triangle, strip and fan turned round (DisplayLayout.cpp). The orientation field is the
  // caller's to set. E_OUTOFMEMORY when a buffer that the layout needs cannot be made.
  static MekStatus FillDisplay(MekTessFaceDataCache& cache, bool planar, int pointCount, MekRIXTessPointIter* points,
                               MekRIXTessStripeIter* strips, MekRIXTessFanIter* fans, MekRIXTessTrianIter* triangles,
                               const MekRIXUVCommonSettings* settings, int sign);
  // The points alone, into new combined buffers of the cache, for the iso form. S_OK with nothing made for a cache of
  // separate records, which has nowhere to keep iso lines.
  static MekStatus FillIsoPoints(MekTessFaceDataCache& cache, bool planar, int pointCount, MekRIXTessPointIter* points,
                                 const MekRIXUVCommonSettings* settings, const int* format);

  // The iso lines into the buffers' vertex lines, each point number as its coordinate offset. Nothing without lines;
  // E_FAIL, the buffers unchanged, for a line that names a point outside them or counts that miss the total.
  static MekStatus WriteIsoLines(MekMathPolyBuffers& buffers, int isoCount, MekTessIsoIter* isoLines) {
    if (isoCount < 1 || !isoLines) return S_OK;
    int total = 0;
    const int lines = isoLines->GetNbIso(total);
    if (lines < 1) return S_OK;
    std::vector<int> counts(static_cast<std::size_t>(lines)), indices(static_cast<std::size_t>(std::max(total, 0)));
    isoLines->GetIsoAllNuPts(counts.data(), indices.data());
    long long sum = 0;
    for (const int count : counts) {
      if (count < 0) return E_FAIL;
      sum += count;
    }
    if (sum != total) return E_FAIL;
    for (const int index : indices)
      if (index < 0 || index >= buffers.GetNbVertices()) return E_FAIL;
    buffers.InitializeVertexLines(lines, total);
    std::copy(counts.begin(), counts.end(), buffers.GetVertexLineCountsBuffer_ForUpdate());
    int* to = buffers.GetVertexLineIndicesBuffer_ForUpdate();
    for (const int index : indices) *to++ = 3 * index;
    return S_OK;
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
