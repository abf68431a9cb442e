// The classic builder's filling of records from the cells' caches, and the geometry of merged edge points.
//
// An edge's merged points come from the best source there is, in this order: the edge's own point with the same
// normalised value (the ends always), a face mesh's boundary vertex at that value (that of the last use whose
// line holds one), else the curve. So every face that carries a merged point gets it from one place, and neighbours
// meet exactly.
//
// Tangents follow the edge's direction: the curve's derivative times the record's bounding orientation when a store
// gave the record its limits, else times the edge's orientation on its curve, which is what a record read from a
// cache has to go by.

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekMathPoint.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVTessPLineStorage.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekWTBuffers.h"

MekTessBuilder::MekTessBuilder(MekRIXMemoryManager* memory, const MekTessellateParam& parameters,
                               const MekTessellateParamCache* key)
    : _MemoryManager(memory),
      _Parameters(parameters),
      _Key(key),
      _FaceAccess(std::make_unique<MekTessFaceCacheAccess>()),
      _EdgeAccess(std::make_unique<MekTessEdgeCacheAccess>()),
      _Workspace(new (std::nothrow) MekTessEdgeParamPool) {}

MekTessBuilder::~MekTessBuilder() = default;

void MekTessBuilder::SetCacheFormat(int format) {
  if (format == 0 || format == 1) _CacheFormat = format;
}

void MekTessBuilder::SetGeomVisu(int mode) {
  if (mode != 0 && mode != 1) return;
  _GeomVisu = mode;
  _FaceAccess->SetGeomVisu(mode);
  _EdgeAccess->SetGeomVisu(mode);
}

void MekTessBuilder::SetGlobalMode(int mode) {
  if (mode == 0 || mode == 1) _GlobalMode = mode;
}

namespace {

// The edge's curve and the curve parameters of its ends.
struct EdgeCurve {
  explicit EdgeCurve(const MekEdge& edge)
      : _Curve(edge.GetCurve()),
        _Start(edge.GetStartPoint() ? edge.GetStartPoint()->GetParam().GetParam() : 0.0),
        _End(edge.GetEndPoint() ? edge.GetEndPoint()->GetParam().GetParam() : 1.0) {}

  // The curve parameter at normalised value w, from the start towards the end.
  double At(double w) const { return (1 - w) * _Start + w * _End; }
  MekMathPoint Point(double t) const { return _Curve->EvalPoint(_Curve->CreateParam(t)); }
  // The unit first derivative times the orientation; zero where the derivative vanishes.
  void Tangent(double t, int orientation, double tangent[3]) const {
    const MekMathVector d = _Curve->EvalFirstDeriv(_Curve->CreateParam(t));
    const double length = std::sqrt(d.GetX() * d.GetX() + d.GetY() * d.GetY() + d.GetZ() * d.GetZ());
    const double scale = length > 0 ? orientation / length : 0.0;
    tangent[0] = d.GetX() * scale;
    tangent[1] = d.GetY() * scale;
    tangent[2] = d.GetZ() * scale;
  }

  const MekEdgeCurve* _Curve;
  double _Start, _End;
};

// The direction the tangents of an edge record take along its curve.
int TangentOrientation(const MekEdgeWTData& record) {
  double smaller = 0, larger = 0;
  int orientation = 1;
  record.GetBoundingLimits(smaller, larger, orientation);
  if (smaller != larger) return orientation;
  return record.GetEdge() && record.GetEdge()->GetOrientation() == -1 ? -1 : 1;
}

// The poly buffers of an edge cache: its own combined ones, else new ones made from its separate records.
MekRef<MekMathPolyBuffers> BuffersOf(const MekTessEdgeDataCache& cache) {
  if (cache._PolyBuffers) return cache._PolyBuffers;
  const bool doubles = !cache._DoublePositions.empty();
  const std::size_t n = (doubles ? cache._DoublePositions.size() : cache._Positions.size()) / 3;
  if (n == 0 || cache._Ws.size() != n) return {};
  const bool singleTangent = cache._Tangents.size() == 3 && n > 1;
  auto buffers = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(static_cast<int>(n), doubles, singleTangent));
  if (doubles)
    std::copy_n(cache._DoublePositions.begin(), 3 * n, buffers->GetVertexDoubleCoordinatesBuffer_ForUpdate());
  else
    std::copy_n(cache._Positions.begin(), 3 * n, buffers->GetVertexCoordinatesBuffer_ForUpdate());
  std::copy_n(cache._Ws.begin(), n, buffers->GetVertexWBuffer_ForUpdate());
  if (cache._Tangents.size() == (singleTangent ? 3 : 3 * n))
    std::copy(cache._Tangents.begin(), cache._Tangents.end(), buffers->GetVertexVectorBuffer_ForUpdate());
  return buffers;
}

}  // namespace

MekStatus MekTessBuilder::FillFaceData(MekFaceWTData& face) {
  if (!_MemoryManager || !_Key) return E_FAIL;
  if (face.GetNbVertices() != 0) return S_OK;
  if (!face.GetFace() || !_FaceAccess) return E_FAIL;
  _FaceAccess->SetCell(*face.GetFace());
  const MekTessDataCache* found = nullptr;
  _FaceAccess->GetDataCache(*_Key, _Parameters.GetSoftwareConfiguration(), found);
  const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(found);
  MekStatus status = S_OK;
  if (auto* cache = const_cast<MekTessFaceDataCache*>(dynamic_cast<const MekTessFaceDataCache*>(found)))
    status = face.TakeCachedMesh(*cache);
  if (MekFailed(status)) return status;
  // An edge's own failure leaves it to be read from the faces' lines; memory refused while it is read fails the
  // face, which is then read again whole by the next call instead of being taken as filled.
  for (unsigned i = 1; i <= face.GetNbCrvs(); ++i)
    if (MekEdgeWTData* edge = face.GetCrvWTData(i) ? face.GetCrvWTData(i)->GetEdgeWTData() : nullptr)
      if (FillFaceEdgeData(*edge) == E_OUTOFMEMORY) {
        face.SetNbVertices(0);
        return E_OUTOFMEMORY;
      }
  return S_OK;
}

MekStatus MekTessBuilder::FillFaceEdgeData(MekEdgeWTData& edge) {
  if (!edge.GetEdge() || !_EdgeAccess || !_Key) return E_FAIL;
  MekMathPolyBuffers* buffers = nullptr;
  MekStatus status = edge.GetLocalData(buffers);
  if (!buffers) {
    _EdgeAccess->SetCell(*edge.GetEdge());
    const MekTessDataCache* found = nullptr;
    status = _EdgeAccess->GetDataCache(*_Key, _Parameters.GetSoftwareConfiguration(), found);
    const MekRef<const MekTessDataCache> held = MekRef<const MekTessDataCache>::Adopt(found);
    if (const auto* cache = dynamic_cast<const MekTessEdgeDataCache*>(found)) {
      const MekRef<MekMathPolyBuffers> made = BuffersOf(*cache);
      const int n = made ? made->GetNbVertices() : 0;
      if (made && n > 0 && made->GetVertexWs().size() == static_cast<std::size_t>(n)) {
        // The cache's buffers are the record's, in place. W of curve parameters, as a writer of the other family
        // leaves them, are read as 0 at the first point to 1 at the last from the record's own copy, so that they
        // compare with the faces' normalised lines; the cell's cache keeps its writer's form.
        edge.SetLocalData(made.Get());
        const std::vector<double>& w = made->GetVertexWs();
        if (n >= 2 && (w.front() != 0.0 || w.back() != 1.0)) {
          if (!edge.KeepLocalParams(w.data(), n)) {
            edge.SetLocalData(nullptr);
            return E_OUTOFMEMORY;
          }
          const double* own = nullptr;
          int count = 0;
          edge.GetLocalParams(own, count);
          MekWTNormaliseParams(std::span<double>(const_cast<double*>(own), static_cast<std::size_t>(count)));
        }
      }
    }
    edge.SetSens(1);
    if (MekFailed(edge.GetLocalData(buffers))) return MekFailed(status) ? status : E_FAIL;
    status = S_OK;
  }
  edge.SetNbIndices(buffers->GetNbVertices());
  int held = 0;
  if (_Parameters.GenerateVertexTangents() && !edge.GetLocalVectors(held) && edge.GetEdge()->GetCurve()) {
    // The cell's buffers stay as their writer made them: the tangents go to the record's own array.
    const EdgeCurve curve(*edge.GetEdge());
    const int n = buffers->GetNbVertices();
    const int vectors = buffers->HasSingleVector() ? 1 : n;
    const double* w = nullptr;
    int count = 0;
    edge.GetLocalParams(w, count);
    float* target = count == n ? edge.KeepLocalVectors(vectors) : nullptr;
    if (count == n && !target) return E_OUTOFMEMORY;
    const int orientation = TangentOrientation(edge);
    for (int i = 0; target && i < std::min(n, vectors); ++i) {
      const double t = edge.GetSens() == 1 ? curve.At(w[i]) : curve.At(1 - w[n - 1 - i]);
      double tangent[3];
      curve.Tangent(t, orientation, tangent);
      for (int c = 0; c < 3; ++c) target[3 * i + c] = static_cast<float>(tangent[c]);
    }
  }
  return status;
}

namespace {

// The position of a face mesh's vertex, given its stored offset.
bool FaceVertex(const MekMathPolyBuffers& buffers, int offset, double xyz[3]) {
  const auto at = static_cast<std::size_t>(offset);
  if (offset < 0 || offset % 3 != 0 || at / 3 >= static_cast<std::size_t>(buffers.GetNbVertices())) return false;
  if (buffers.GetVertexDoubleCoordinates().size() >= at + 3) {
    std::copy_n(buffers.GetVertexDoubleCoordinates().begin() + static_cast<std::ptrdiff_t>(at), 3, xyz);
    return true;
  }
  if (buffers.GetVertexCoordinates().size() < at + 3) return false;
  std::copy_n(buffers.GetVertexCoordinates().begin() + static_cast<std::ptrdiff_t>(at), 3, xyz);
  return true;
}

bool LocalPoint(const MekMathPolyBuffers& buffers, int i, double xyz[3]) { return FaceVertex(buffers, 3 * i, xyz); }

}  // namespace

MekStatus MekTessBuilder::ComputeEdgeGeometry(MekEdgeWTData& edge) {
  MekMathPolyBuffers *wt = nullptr, *local = nullptr;
  if (!edge.GetEdge() || MekFailed(edge.GetWTData(wt)) || MekFailed(edge.GetLocalData(local))) return E_FAIL;
  if (wt == local || wt->GetNbVertices() == 0) return S_OK;
  const bool tangents = _Parameters.GenerateVertexTangents() != 0;
  double* doubles = wt->IsDoublePrecision() ? wt->GetVertexDoubleCoordinatesBuffer_ForUpdate() : nullptr;
  float* floats = wt->IsDoublePrecision() ? nullptr : wt->GetVertexCoordinatesBuffer_ForUpdate();
  float* vectors = tangents ? wt->GetVertexVectorBuffer_ForUpdate() : nullptr;
  if (!doubles && !floats && !vectors) return S_OK;
  if (!edge.GetEdge()->GetCurve()) return E_FAIL;
  const EdgeCurve curve(*edge.GetEdge());
  const MekGeoFactory* factory = edge.GetEdge()->GetFactory();
  const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
  const double absolute = (factory ? factory->GetTolerance() : MekGetDefaultTolerance()).GetRelativeEpsilon();
  const auto matches = [&](double a, double b) {
    return std::abs(a - b) <= std::max(std::abs(a), std::abs(b)) * relative + absolute;
  };

  const int n = wt->GetNbVertices();
  const int nLocal = local->GetNbVertices();
  const int vectorCount = wt->HasSingleVector() ? 1 : n;
  const double* w = wt->GetVertexWs().data();
  const double* localWs = nullptr;
  int localWCount = 0;
  edge.GetLocalParams(localWs, localWCount);
  const std::span<const double> localW(localWs, localWs ? static_cast<std::size_t>(localWCount) : 0);
  int localVectorCount = 0;
  const float* localVectorArray = edge.GetLocalVectors(localVectorCount);
  const std::span<const float> localVectors(localVectorArray, 3 * static_cast<std::size_t>(localVectorCount));
  const int orientation = TangentOrientation(edge);
  for (int i = 0; i < n; ++i) {
    double xyz[3] = {}, tangent[3] = {};
    bool haveTangent = false;
    const double t = edge.GetSens() == 1 ? curve.At(w[i]) : curve.At(1 - w[n - 1 - i]);
    int source = i == 0 ? 0 : i == n - 1 ? nLocal - 1 : -1;
    for (int j = 0; source < 0 && j < nLocal && j < static_cast<int>(localW.size()); ++j)
      if (matches(localW[static_cast<std::size_t>(j)], w[i])) source = j;
    bool found = source >= 0 && LocalPoint(*local, source, xyz);
    if (found && localVectors.size() >= 3 * static_cast<std::size_t>(source) + 3) {
      for (int c = 0; c < 3; ++c) tangent[c] = localVectors[3 * static_cast<std::size_t>(source) + c];
      haveTangent = true;
    }
    // Every use's line is searched, and the last vertex that matches is the one taken.
    const bool ownPoint = found;
    for (MekEdgeCurveWTData* use = edge.GetFirstCurveWTData(); !ownPoint && use; use = use->GetNext()) {
      const double* params = nullptr;
      const int* indices = nullptr;
      int count = 0, indexCount = 0;
      MekMathPolyBuffers* face = nullptr;
      if (MekFailed(use->GetLocalParams(params, count)) ||
          MekFailed(use->GetLocalVerticeIndices(indices, indexCount)) || !use->GetFaceWTData() ||
          MekFailed(use->GetFaceWTData()->GetLocalData(face)))
        continue;
      for (int j = 0; j < std::min(count, indexCount); ++j)
        if (matches(params[j], w[i])) found = FaceVertex(*face, indices[j], xyz) || found;
    }
    if (!found) {
      const MekMathPoint point = curve.Point(t);
      xyz[0] = point.GetX();
      xyz[1] = point.GetY();
      xyz[2] = point.GetZ();
    }
    if (tangents && !haveTangent) curve.Tangent(t, orientation, tangent);
    if (doubles) std::copy_n(xyz, 3, doubles + 3 * i);
    if (floats)
      for (int c = 0; c < 3; ++c) floats[3 * i + c] = static_cast<float>(xyz[c]);
    if (vectors && i < vectorCount)
      for (int c = 0; c < 3; ++c) vectors[3 * i + c] = static_cast<float>(tangent[c]);
  }
  return S_OK;
}

MekStatus MekTessBuilder::GetWireEdgeTessellation(const MekEdge& /*edge*/, MekEdgeWTData& data,
                                                  const MekMathPolyBuffers*& buffers) {
  MekMathPolyBuffers* found = nullptr;
  const MekStatus status = data.GetWTData(found);
  buffers = nullptr;
  if (!found) return status;
  // Local buffers that are a cache's own come out with the record's W and tangents written into a copy.
  if (found == data.GetMergedBuffers()) {
    found->AddRef();
    buffers = found;
    return status;
  }
  buffers = data.NewLocalDataWithOwnArrays();
  return buffers ? status : E_OUTOFMEMORY;
}

MekStatus MekTessBuilder::GetWireEdgeTessellation(const MekEdge& edge, MekEdgeWTData& data,
                                                  MekRIXUVTessPLineStorage& storage) {
  int count = 0, vectorCount = 0;
  const double *w = nullptr, *doubles = nullptr, *doubleVectors = nullptr;
  const float *floats = nullptr, *floatVectors = nullptr;
  const MekStatus status = data.GetWTData(count, w, doubles, floats, vectorCount, doubleVectors, floatVectors);
  if (MekFailed(status) || count < 2) {
    storage.BeginPLineStorage(count);
    return E_FAIL;
  }
  const bool withWs = _Parameters.GenerateVertexWs() && storage.NeedWs() && w;
  storage.NeedMathCurve();
  storage.BeginPLineStorage(count);
  const EdgeCurve curve(edge);
  for (int i = 0; i < count; ++i) {
    double xyz[3] = {};
    for (int c = 0; c < 3; ++c) xyz[c] = floats ? floats[3 * i + c] : doubles ? doubles[3 * i + c] : 0.0;
    storage.StoreCurveVertex(i, xyz);
    if (floatVectors) {
      const int v = vectorCount == 1 ? 0 : i;
      const double tangent[3] = {floatVectors[3 * v], floatVectors[3 * v + 1], floatVectors[3 * v + 2]};
      storage.StoreCurveVertexTangent(i, tangent);
    }
    if (withWs) storage.StoreCurveVertexW(i, curve.At(data.GetSens() == 1 ? w[i] : w[count - 1 - i]));
  }
  return status;
}

namespace {

// The value rounded to single precision and widened again. The volatile keeps the round trip: the optimiser of the
// compiler in use folds two neighbouring round trips of this kind away when it pairs them into vector instructions.
double ThroughSingle(double value) {
  const volatile float rounded = static_cast<float>(value);
  return rounded;
}

}  // namespace

MekStatus MekTessBuilder::GetFreeVertexTessellation(const MekVertex& vertex, MekMathPoint& point) const {
  if (!vertex.GetPoint()) return E_FAIL;
  const MekMathPoint& p = vertex.GetPoint()->GetMathPoint();
  point = p;
  if (_CacheFormat == 0)
    point = MekMathPoint(ThroughSingle(p.GetX()), ThroughSingle(p.GetY()), ThroughSingle(p.GetZ()));
  return S_OK;
}
