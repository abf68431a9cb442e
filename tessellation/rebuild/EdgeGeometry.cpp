// The merge of an edge's parameters, run by the builder with its pool's workspace and its own texts, and the
// geometry of the merged points.
//
// A merged point that the edge's cache already had keeps the cached position and tangent (the index array names it);
// a point that a face inserted is evaluated on the edge's curve. The curve parameter of a normalised value t lies at
// fraction t from the start vertex's parameter to the end vertex's for sense 1, and from the end's to the start's
// otherwise, so that the outputs follow the edge's storage order either way.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekMathVector.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/rebuild/MekRIXTessBuilder.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/views/MekRIXUVEdgeMeshBuffersItf.h"

namespace {

constexpr MekTessMergeMessages kMergeMessages{
    "warning iE depasse MekRIXTessBuilder::ComputeEdgeDelta",
    "warning in  MekRIXTessBuilder::ComputeEdgeDelta, edge param not found on crv"};

void Copy3(const double* from, double* to) { std::copy_n(from, 3, to); }

}  // namespace

MekRIXTessBuilder::CachedEdgePoints::~CachedEdgePoints() {
  if (_Owned) {
    MekRIXUVFree(const_cast<double*>(_Positions));
    MekRIXUVFree(const_cast<double*>(_Tangents));
  }
}

void MekRIXTessBuilder::CachedEdgePoints::TakeFromMesh(const MekRIXUVEdgeMeshBuffersItf& view) {
  unsigned paramCount = 0;
  const double* params = nullptr;
  view.GetBuffers(true, _NbPositions, _Positions, true, _NbTangents, _Tangents, false, paramCount, params, _Owned);
  if (!_Positions) _NbPositions = 0;
  if (!_Tangents) _NbTangents = 0;
}

void MekRIXTessBuilder::CachedEdgePoints::TakeLocalData(const MekRIXUVEdgeWTData& edge) {
  int n = 0;
  const double* params = nullptr;
  _Missing = MekFailed(edge.GetLocalData(n, params, _Positions));
  _NbPositions = _Missing ? 0 : static_cast<unsigned>(n);
  _Reversed = edge.GetSens() != 1;
}

bool MekRIXTessBuilder::CachedEdgePoints::CopiesAll(const MekRIXUVEdgeWTData& edge) const {
  const unsigned m = edge.GetNbIndices();
  return m == edge.GetNbIndices0() && m == _NbPositions && m == _NbTangents && !_Reversed;
}

MekStatus MekRIXTessBuilder::ComputeEdgeDelta(MekRIXUVEdgeWTData& edge) const {
  return MergeEdge(_Pool.get(), edge, kMergeMessages);
}

MekStatus MekRIXTessBuilder::MergeEdge(MekTessEdgeParamPool* pool, MekRIXUVEdgeWTData& edge,
                                       const MekTessMergeMessages& messages) {
  if (edge.IsDeltaComputed()) return S_OK;
  if (!pool || !edge.GetEdge()) return E_FAIL;
  int count = 0;
  const MekStatus status = edge.ComputeEdgeDelta(count, pool->GetValueList(), pool->GetOrderList(), messages);
  // An edge without parameters has nothing to merge, and is merged all the same.
  if (MekSucceeded(status) && !edge.IsDeltaComputed()) edge.SetDeltaComputed(1, 0);
  return status;
}

MekStatus MekRIXTessBuilder::ComputeCrvPointAndTangent(const MekEdgeCurve& curve, const MekCrvParam& parameter,
                                                       double* point, double* tangent) const {
  return EvalPointAndTangent(curve, parameter, point, tangent);
}

MekStatus MekRIXTessBuilder::EvalPointAndTangent(const MekEdgeCurve& curve, const MekCrvParam& parameter, double* point,
                                                 double* tangent) {
  const MekMathPoint at = curve.EvalPoint(parameter);
  point[0] = at.GetX(), point[1] = at.GetY(), point[2] = at.GetZ();
  if (tangent) {
    MekMathVector derivative = curve.EvalFirstDeriv(parameter);
    derivative.Normalize();
    tangent[0] = derivative.GetX(), tangent[1] = derivative.GetY(), tangent[2] = derivative.GetZ();
  }
  return S_OK;
}

MekStatus MekRIXTessBuilder::ComputeEdgeGeometry(MekRIXUVEdgeWTData& edge) const {
  if (!edge.GetEdge() || !_EdgeAccess) return E_FAIL;
  const bool wantTangents = _Parameter.GenerateVertexTangents() != 0;

  CachedEdgePoints cached;
  if (const MekRIXUVEdgeMeshBuffersItf* view = edge.GetEdgeMesh()) {
    cached.TakeFromMesh(*view);
  } else if (_Parameter.GetFormat() == MekTessellateParam::Classic) {
    int n = 0;
    const double* params = nullptr;
    const double* positions = nullptr;
    if (MekFailed(edge.GetLocalData(n, params, positions))) {
      _EdgeAccess->SetCell(*edge.GetEdge());
      EdgeReading reading;
      ReadEdgeClassicCache(edge, true, reading);
    }
    cached.TakeLocalData(edge);
  }
  return PlaceEdgeGeometry(edge, cached, wantTangents);
}

MekStatus MekRIXTessBuilder::PlaceEdgeGeometry(MekRIXUVEdgeWTData& edge, const CachedEdgePoints& cached,
                                               bool wantTangents) {
  const unsigned m = edge.GetNbIndices();
  double* positions = edge.GetPositionsToUpdate();
  double* tangents = edge.GetTangentsToUpdate();
  if (!positions || !tangents) return S_OK;
  if (cached.CopiesAll(edge)) {
    std::copy_n(cached._Positions, 3 * m, positions);
    std::copy_n(cached._Tangents, 3 * m, tangents);
    return S_OK;
  }

  const MekEdge& cell = *edge.GetEdge();
  const MekEdgeCurve* curve = cell.GetCurve();
  const int sense = edge.GetSens() == 1 ? 1 : -1;
  double smaller = 0, larger = 0;
  int orientation = 1;
  edge.GetBoundingLimits(smaller, larger, orientation);
  // Only a store sets the bounding limits; an edge read back from its cache follows its curve's orientation.
  if (smaller == larger) orientation = cell.GetOrientation() == 1 ? 1 : -1;
  const bool indexed = edge.GetDeltaCount() > 0;
  const double* params = edge.GetParams();

  for (unsigned i = 0; i < m; ++i) {
    const unsigned r = indexed ? edge.GetEdgeIndex(i) : i + 1;
    bool hasPosition = false, hasTangent = false;
    if (r != 0) {
      if (r <= cached._NbTangents) {
        Copy3(cached._Tangents + 3 * (r - 1), tangents + 3 * i);
        hasTangent = true;
      }
      if (r <= cached._NbPositions) {
        const unsigned at = cached._Reversed ? cached._NbPositions - r : r - 1;
        Copy3(cached._Positions + 3 * at, positions + 3 * i);
        hasPosition = true;
      }
    }
    if (hasPosition && hasTangent) continue;
    if (hasPosition && !wantTangents) continue;
    if (!curve || !cell.GetStartPoint() || !cell.GetEndPoint()) return E_FAIL;
    const MekCrvParam p = PlaceOnEdge(cell, sense == 1 ? params[i] : params[m - 1 - i], sense);
    double point[3], tangent[3];
    EvalPointAndTangent(*curve, p, point, hasTangent ? nullptr : tangent);
    if (!hasPosition) Copy3(point, positions + 3 * i);
    if (!hasTangent) {
      for (double& c : tangent) c *= orientation;
      Copy3(tangent, tangents + 3 * i);
    }
  }
  return S_OK;
}
