// The working data of an edge: its own discretisation as the mesher gave it, and the polyline at its final
// parameters.
//
// Both keep the edge's points as a data cache whose W run from exactly 0 at the first point to exactly 1 at the last.
// Between them W is the parameter's share of the whole span; a span of zero, a degenerate edge, gets W evenly spaced
// instead, as the other normalisations of the cache do, so that no merge ever compares a NaN.

#include <algorithm>
#include <new>
#include <utility>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathCurve.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekTessPointChainCopy.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"

namespace {

// W of n >= 1 parameters into w.
void Normalise(int n, const double* params, double* w) {
  // The span is signed, so a descending list also gives an ascending W: parameters 6, 3, 2 have
  // span -4, and the middle one becomes (3 - 6) / -4 = 0.75. Equal ends make the span 0, and three
  // points then get 0, 0.5, 1.
  const double span = params[n - 1] - params[0];
  for (int i = 1; i < n - 1; ++i)
    w[i] = span != 0.0 ? (params[i] - params[0]) / span : static_cast<double>(i) / (n - 1);
  // The ends are written as literals instead of being divided, so rounding can't move them off 0
  // and 1. The loop above leaves both slots alone, and with two points it doesn't run at all.
  w[0] = 0.0;
  w[n - 1] = 1.0;
}

}  // namespace

MekRIXUVEdgeWTData::~MekRIXUVEdgeWTData() { FreeChain(); }

// Takes ownership of the curve and destroys the one held before, so a pointer got from
// GetMathCurve earlier must not be used after this call.
void MekRIXUVEdgeWTData::SetMathCurve(MekMathCurve* curve) { _MathCurve.reset(curve); }

MekStatus MekRIXUVEdgeWTData::AllocatePositionsAndTangents(bool withTangents) {
  if (_NbIndices == 0) return S_OK;
  const std::size_t size = 3 * static_cast<std::size_t>(_NbIndices);
  MekRIXUVArray<double> positions = MekRIXUVNewArray<double>(size);
  MekRIXUVArray<double> tangents = withTangents ? MekRIXUVNewArray<double>(size) : nullptr;
  // Both arrays must exist before either member changes. If memory is refused, the edge still has
  // its former positions and tangents, and the raw pointers still match their owners.
  if (!positions || (withTangents && !tangents)) return E_OUTOFMEMORY;
  _OwnedPositions = std::move(positions);
  _Positions = _OwnedPositions.get();
  if (withTangents) {
    _OwnedTangents = std::move(tangents);
    _Tangents = _OwnedTangents.get();
  }
  return S_OK;
}

void MekRIXUVEdgeWTData::AddDeltaCell(MekCell* cell) {
  // Removing the cell before appending it keeps a repeated cell from being listed twice; it moves
  // to the end instead.
  _DeltaCells.RemoveValue(cell);
  _DeltaCells.Append(cell);
}

void MekRIXUVEdgeWTData::AddCurveWTData(MekRIXUVEdgeCurveWTData* use) {
  if (!use) return;
  if (!_FirstUse) {
    _FirstUse = use;
    return;
  }
  // New uses go to the tail, so the chain keeps the order in which they were added. The links live
  // in the uses themselves, which means a use can belong to one such chain at a time.
  MekRIXUVEdgeCurveWTData* last = _FirstUse;
  while (last->GetNext()) last = last->GetNext();
  last->SetNext(use);
}

bool MekRIXUVEdgeWTData::IsLinkedTo(const MekRIXUVFaceWTData* face) const {
  for (const MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext())
    if (use->GetFaceWTData() == face) return true;
  return false;
}

void MekRIXUVEdgeWTData::UnlinkFrom(const MekRIXUVFaceWTData* face) {
  MekRIXUVEdgeCurveWTData* kept = nullptr;
  for (MekRIXUVEdgeCurveWTData* use = _FirstUse; use;) {
    // The successor is read first because unlinking clears the use's own link. For a chain A, B, C
    // where A and C belong to the face, the head moves to B, B stays as the last kept use, and its
    // link ends up null. The uses are detached here, not deleted.
    MekRIXUVEdgeCurveWTData* const next = use->GetNext();
    if (use->GetFaceWTData() == face) {
      use->SetNext(nullptr);
      if (kept)
        kept->SetNext(next);
      else
        _FirstUse = next;
    } else {
      kept = use;
    }
    use = next;
  }
}

MekStatus MekRIXUVEdgeWTData::Init(double a, double b) {
  _BoundSmaller = std::min(a, b);
  _BoundLarger = std::max(a, b);
  // Equal limits count as orientation -1, since the test is strict.
  _BoundOrientation = b > a ? 1 : -1;
  return S_OK;
}

MekStatus MekRIXUVEdgeWTData::GetBoundingLimits(double& smaller, double& larger, int& orientation) const {
  smaller = _BoundSmaller;
  larger = _BoundLarger;
  orientation = _BoundOrientation;
  return S_OK;
}

void MekRIXUVEdgeWTData::SetParams(MekRIXUVArray<double> params, unsigned n) {
  _Params = std::move(params);
  // A null array forces both counts to 0, whatever n says, so the count can't promise parameters
  // that aren't there.
  _NbIndices0 = _NbIndices = _Params ? n : 0;
}

MekStatus MekRIXUVEdgeWTData::SetLocalData(int n, const double* params, const double* positions) {
  // The first data stored stays: a later call returns S_OK and changes nothing. Fewer than two
  // points, or a missing array, is also accepted silently, and GetLocalData then answers E_FAIL.
  if (_LocalParams || n < 2 || !params || !positions) return S_OK;
  MekRIXUVArray<double> localParams = MekRIXUVNewArray<double>(static_cast<std::size_t>(n));
  MekRIXUVArray<double> localPositions = MekRIXUVNewArray<double>(3 * static_cast<std::size_t>(n));
  if (!localParams || !localPositions) return E_FAIL;
  std::copy_n(params, n, localParams.get());
  std::copy_n(positions, 3 * n, localPositions.get());
  _LocalCount = n;
  _LocalParams = std::move(localParams);
  _LocalPositions = std::move(localPositions);
  return S_OK;
}

MekStatus MekRIXUVEdgeWTData::GetLocalData(int& n, const double*& params, const double*& positions) const {
  if (_LocalCount < 2 || !_LocalParams || !_LocalPositions) {
    n = 0;
    params = positions = nullptr;
    return E_FAIL;
  }
  n = _LocalCount;
  params = _LocalParams.get();
  positions = _LocalPositions.get();
  return S_OK;
}

// The caller receives a counted reference and has to release it; a null answer carries none.
MekTessEdgeDataCache* MekRIXUVEdgeWTData::GetData() const {
  if (_DataCache) _DataCache->AddRef();
  return _DataCache.Get();
}

void MekRIXUVEdgeWTData::KeepChain(const MekTessPointOnEdgeCache* chain) {
  FreeChain();
  _FirstPointOnEdge = MekTessCopyPointChain(chain);
}

void MekRIXUVEdgeWTData::FreeChain() { MekTessFreePointChain(_FirstPointOnEdge); }

MekStatus MekRIXUVEdgeWTData::Fill(int n, const double* params, const double* positions,
                                   const MekTessPointOnEdgeCache* chain, const int* format) {
  // The chain is replaced before the checks below, so even a call refused for existing data leaves
  // the new chain in place.
  KeepChain(chain);
  if (_DataCache) {
    MekRIXOutput::GetOut() << "error in MekRIXUVTessZorEdge::Fill, already existing data!!" << '\n';
    return E_FAIL;
  }
  if (n < 1 || !params) return E_FAIL;
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::NewCounted());
  if (!cache) return E_FAIL;
  // A missing format or 0 means float positions, and 1 means double ones. Another value reserves
  // double buffers, but no positions are copied into them here.
  const bool doublePrecision = format && *format != 0;
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(n, doublePrecision);
  if (!buffers) return E_FAIL;
  double* w = buffers->GetVertexWBuffer_ForUpdate();
  Normalise(n, params, w);
  Init(params[0], params[n - 1]);
  const int positionFormat = format ? *format : 0;
  if (positions && positionFormat == 1) {
    std::copy_n(positions, 3 * n, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
  } else if (positions && positionFormat == 0) {
    float* coordinates = buffers->GetVertexCoordinatesBuffer_ForUpdate();
    for (int i = 0; i < 3 * n; ++i) coordinates[i] = static_cast<float>(positions[i]);
  }
  // The cache is installed once it is completely written, so the failures above leave the edge
  // without one. The W values stay readable through w because the cache that owns them is now held
  // by the member.
  _DataCache = std::move(cache);
  return SetLocalData(n, w, positions);
}

MekStatus MekRIXUVEdgeWTData::FinishTessellation() {
  if (!_Edge || !_Edge->GetStartVertex() || !_Edge->GetEndVertex() || !_Edge->GetCurve()) return E_FAIL;
  const int n = _GlobalParams.Size();
  if (n < 1) return E_FAIL;
  MekRef<MekTessEdgeDataCache> cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::NewCounted());
  MekMathPolyBuffers* buffers = cache ? cache->ReserveGeometryBuffers(n, false) : nullptr;
  if (!buffers) return E_FAIL;
  const double* g = _GlobalParams.data();
  Normalise(n, g, buffers->GetVertexWBuffer_ForUpdate());
  const MekEdgeCurve& curve = *_Edge->GetCurve();
  float* coordinates = buffers->GetVertexCoordinatesBuffer_ForUpdate();
  for (int i = 0; i < n; ++i) {
    // The end points come from the vertices and not from the curve, so edges that share a vertex
    // get identical coordinates there even if their curves miss it slightly. The points between
    // are evaluated at the unnormalised parameters, not at W.
    const MekMathPoint point = i == 0       ? _Edge->GetStartVertex()->GetPoint()->GetMathPoint()
                               : i == n - 1 ? _Edge->GetEndVertex()->GetPoint()->GetMathPoint()
                                            : curve.EvalPoint(curve.CreateParam(g[i]));
    coordinates[3 * i] = static_cast<float>(point.GetX());
    coordinates[3 * i + 1] = static_cast<float>(point.GetY());
    coordinates[3 * i + 2] = static_cast<float>(point.GetZ());
  }
  // Unlike Fill, this replaces a cache that already exists. The local data copied by Fill is left
  // as it was.
  _DataCache = std::move(cache);
  return S_OK;
}
