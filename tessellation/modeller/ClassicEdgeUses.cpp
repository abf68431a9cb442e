// An edge that bounds meshed faces arrives once, with a side for each face that meshed it: the points that the face's
// mesh has along the edge, their curve parameters and how each parameter was found (its quality, 0 for none). Each
// side becomes its face's boundary line under the edge's tag: the mesh vertices in the edge's direction, with their
// parameters normalised between the edge's limits.
//
// Faces meshed at different times must still meet on the same points, so each side is first snapped to the
// parameters that the edge already has in its data cache: each cached value replaces the side's nearest interior one
// unless a side value equals it. The line is then cleaned of values that go backwards or repeat, and the face's
// boundary points are given the very coordinates of the edge's points. When the two sides agree in count but found
// their parameters differently, the side whose parameters came more often from the curve may give them to the other.

#include <cmath>
#include <span>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekCrvParam.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekTessStoreZor.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekWTData.h"
#include "tessellation/results/MekTessEdgeIter.h"

namespace {

// What the edge iterator says of how a point's parameter was found.
enum Quality : short {
  kNoParameter = MekRIXTessEdgeIter::kWNotFound,
  kKnownParameter = MekRIXTessEdgeIter::kWKnown,
  kComputedParameter = MekRIXTessEdgeIter::kWComputed,
};

struct Use {
  MekEdgeCurveWTData* record = nullptr;
  int count = 0;
  int qualityCounts[3] = {};
};

// The normalised parameters of an edge data cache: from its combined buffers, else from its own record.
std::vector<double> CachedParameters(const MekTessEdgeDataCache& cache) {
  if (const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get())
    if (!buffers->GetVertexWs().empty()) return buffers->GetVertexWs();
  return cache._Ws;
}

}  // namespace

MekStatus MekTessStoreZor::CleanLine(std::vector<int>& numbers, std::vector<double>& values, double epsilon) {
  if (values.empty()) return E_FAIL;
  if (values.size() == 1) {
    values = {0.0, 1.0};
    if (!numbers.empty()) numbers.push_back(numbers.front());
    return S_OK;
  }
  const MekStatus status = values.front() == 0.0 && values.back() == 1.0 ? S_OK : E_FAIL;
  const auto remove = [&](std::size_t i) {
    values.erase(values.begin() + static_cast<long>(i));
    if (i < numbers.size()) numbers.erase(numbers.begin() + static_cast<long>(i));
  };
  if (values.size() == 2) return status;
  double previous = values.front();
  for (std::size_t i = 1; i < values.size();) {
    const double w = values[i];
    const bool backwardsOrRepeated = std::abs(w - previous) < epsilon || previous > w;
    if (i + 1 < values.size()) {
      if (backwardsOrRepeated || w < 0) {
        remove(i);
        continue;
      }
    } else {
      // The last entry stays; the one before it goes, even the first when only two are left.
      if (backwardsOrRepeated) remove(i - 1);
      break;
    }
    previous = w;
    ++i;
  }
  return status;
}

class MekTessStoreZor::EdgeUses {
 public:
  EdgeUses(MekTessStoreZor& store, MekEdge& edge, MekEdgeWTData& edgeData, MekTessEdgeIter& iterator)
      : _Store(store), _Edge(edge), _EdgeData(edgeData), _Iterator(iterator), _Tag(edge.GetPersistentTag()) {
    int orientation = 1;
    edgeData.GetBoundingLimits(_Low, _High, orientation);
    _P0 = orientation == 1 ? _Low : _High;
    _P1 = orientation == 1 ? _High : _Low;
    _Epsilon = store.Epsilon(edge);
  }

  MekStatus Store() {
    if (MekTessEdgeDataCache* cache = _EdgeData.GetData()) {
      _Cached = CachedParameters(*cache);
      cache->Release();
    }
    int processed = 0;
    for (int k = 0; k <= 2 && _Status == S_OK; ++k) StoreUse(k, processed);
    if (processed == 2 && _Uses[1].record && _Uses[2].record) Synchronise();
    return _Status;
  }

 private:
  MekEdgeCurveWTData* RecordOf(const MekFaceWTData& faceData) const {
    for (MekEdgeCurveWTData* use = _EdgeData.GetFirstCurveWTData(); use; use = use->GetNext())
      if (use->GetFaceWTData() == &faceData) return use;
    return nullptr;
  }

  void StoreUse(int k, int& processed) {
    const int n = _Iterator.GetEdgeNbPts(k);
    MekFace* face = _Iterator.GetFace(k);
    MekPCurve* pcurve = _Iterator.GetPCurve(k);
    if (!face || !pcurve) return;
    ++processed;
    _Uses[k].count = n;
    MekFaceWTData* faceData = _Store._Data->GetFaceWTData(face);
    MekMathPolyBuffers* faceBuffers = nullptr;
    if (!faceData || MekFailed(faceData->GetLocalData(faceBuffers)) || !faceBuffers || n <= 0) return;
    MekEdgeCurveWTData* record = RecordOf(*faceData);
    if (!record) return;
    _Uses[k].record = record;
    record->SetLimits(_P0, _P1);
    record->SetOriginalCurve(_Edge.GetCurve(), pcurve);

    const auto size = static_cast<std::size_t>(n);
    MekRIXUVArray<int> numbers = MekRIXUVNewArray<int>(size);
    MekRIXUVArray<double> ws = MekRIXUVNewArray<double>(size);
    MekRIXUVArray<short> qualities = MekRIXUVNewArray<short>(size);
    if (!numbers || !ws || !qualities) {
      _Status = E_OUTOFMEMORY;
      return;
    }
    _Iterator.GetEdgeNuPts(k, numbers.get());
    _Iterator.GetEdgeW(k, ws.get(), qualities.get());
    const bool sameSense = _Iterator.GetSameSens(k) != 0;
    Normalise(ws.get(), qualities.get(), n, sameSense);
    Snap(ws.get(), n);
    std::vector<int> lineNumbers(numbers.get(), numbers.get() + n);
    std::vector<double> lineValues(ws.get(), ws.get() + n);
    std::vector<short> lineQualities(qualities.get(), qualities.get() + n);
    if (!sameSense) {
      std::reverse(lineNumbers.begin(), lineNumbers.end());
      std::reverse(lineValues.begin(), lineValues.end());
      std::reverse(lineQualities.begin(), lineQualities.end());
    }
    for (const short quality : lineQualities)
      if (quality >= kNoParameter && quality <= kComputedParameter) ++_Uses[k].qualityCounts[quality];
    CleanLine(lineNumbers, lineValues, _Epsilon);

    MekMathPolyBuffers::EdgeVertexLine& line =
        faceBuffers->InitializeEdgeVertexLines(_Tag, static_cast<int>(lineValues.size()));
    for (std::size_t i = 0; i < lineValues.size(); ++i) {
      line._Indices[i] = 3 * (i < lineNumbers.size() ? lineNumbers[i] : lineNumbers.back());
      line._Params[i] = lineValues[i];
    }
    MatchBoundaryPositions(*faceBuffers, line);
  }

  // A value outside the limits or without quality becomes -1 with quality 0; the others are mapped from p0 to p1. A
  // degenerate edge, whose span is zero, spaces its points evenly from 0 to 1 in the edge's direction, so from 1 down
  // to 0 along a side that runs against it.
  void Normalise(double* ws, short* qualities, int n, bool sameSense) const {
    const double span = _P1 - _P0;
    for (int i = 0; i < n; ++i) {
      if (ws[i] < _Low || ws[i] > _High) qualities[i] = kNoParameter;
      if (qualities[i] == kNoParameter) {
        ws[i] = -1.0;
      } else if (span == 0.0) {
        const double spaced = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        ws[i] = sameSense ? spaced : 1.0 - spaced;
      } else {
        ws[i] = (ws[i] - _P0) / span;
      }
    }
  }

  // The use's values made to agree with the edge's cached ones; a use's first and last values never move.
  void Snap(double* ws, int n) const {
    if (_Cached.empty()) return;
    const auto c = static_cast<int>(_Cached.size());
    if (c == n && SameList(ws, n)) return;
    for (const double reference : _Cached) {
      double bound = 1.0;
      int nearest = -1;
      for (int i = 0; i < n; ++i)
        if (std::abs(ws[i] - reference) < bound) {
          bound = std::abs(ws[i] - reference);
          nearest = i;
        }
      if (nearest < 0 || ws[nearest] == reference) continue;
      if (nearest != 0 && nearest != n - 1) ws[nearest] = reference;
    }
  }

  // Equal element by element, in the same order or, as the spans tell, in reverse order.
  bool SameList(const double* ws, int n) const {
    const bool reversed = _Cached.back() - _Cached.front() == ws[0] - ws[n - 1];
    for (int i = 0; i < n; ++i)
      if (_Cached[static_cast<std::size_t>(i)] != ws[reversed ? n - 1 - i : i]) return false;
    return true;
  }

  // The face's points along the line take the coordinates of the edge's points of equal parameter, in each precision
  // that both hold; a value that the edge lacks is evaluated on the curve.
  void MatchBoundaryPositions(MekMathPolyBuffers& faceBuffers, const MekMathPolyBuffers::EdgeVertexLine& line) const {
    MekMathPolyBuffers* edgeBuffers = nullptr;
    const double* ws = nullptr;
    int count = 0;
    if (MekFailed(_EdgeData.GetLocalData(edgeBuffers)) || !edgeBuffers ||
        MekFailed(_EdgeData.GetLocalParams(ws, count)))
      return;
    const std::span<const double> edgeWs(ws, static_cast<std::size_t>(count));
    const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
    const auto write = [&](auto* face, const auto& edge) {
      if (!face || edge.size() < 3 * edgeWs.size()) return;
      for (std::size_t i = 0; i < line._Params.size(); ++i) {
        const double w = line._Params[i];
        const auto at = static_cast<std::size_t>(line._Indices[i]);
        if (at + 3 > 3 * static_cast<std::size_t>(faceBuffers.GetNbVertices())) continue;
        std::size_t match = edgeWs.size();
        for (std::size_t j = 0; j < edgeWs.size() && match == edgeWs.size(); ++j)
          if (std::abs(edgeWs[j] - w) <= relative * std::max(std::abs(edgeWs[j]), std::abs(w)) + _Epsilon) match = j;
        if (match < edgeWs.size()) {
          for (int axis = 0; axis < 3; ++axis) face[at + axis] = static_cast<double>(edge[3 * match + axis]);
        } else if (const MekMathPoint point = CurvePoint(w); true) {
          for (int axis = 0; axis < 3; ++axis) face[at + axis] = point.data()[axis];
        }
      }
    };
    if (!faceBuffers.IsDoublePrecision())
      write(faceBuffers.GetVertexCoordinatesBuffer_ForUpdate(), edgeBuffers->GetVertexCoordinates());
    if (faceBuffers.IsDoublePrecision())
      write(faceBuffers.GetVertexDoubleCoordinatesBuffer_ForUpdate(), edgeBuffers->GetVertexDoubleCoordinates());
  }

  MekMathPoint CurvePoint(double w) const {
    const MekEdgeCurve* curve = _Edge.GetCurve();
    if (!curve || !_Edge.GetStartPoint() || !_Edge.GetEndPoint()) return {};
    MekCrvParam param;
    param.SetParam(w, _Edge.GetStartPoint()->GetParam(), _Edge.GetEndPoint()->GetParam());
    return curve->EvalPoint(param);
  }

  void Synchronise() const {
    const Use &first = _Uses[1], &second = _Uses[2];
    if (first.count != second.count) {
      MekRIXOutput::GetOut() << " -> Boudary Pb in MekTessStoreZor::StoreEdge : " << _Tag
                             << " - NbPtsCrv[0] = " << first.count << " != NbPtsCrv[1] = " << second.count << "\n";
      return;
    }
    const auto allKnown = [](const Use& use) { return use.qualityCounts[kKnownParameter] == use.count; };
    if (allKnown(first) && allKnown(second)) return;
    const Use* master = Better(first, second);
    if (!master || !MekRIXModellerSwitches::SynchroCrvLocalParams) return;
    const Use& other = master == &first ? second : first;
    const double* params = nullptr;
    int count = 0;
    if (MekFailed(master->record->GetLocalParams(params, count)) || count != master->count) return;
    other.record->SetLocalParams(params, count);
  }

  // The use with more known parameters, else with more computed ones; null on a tie of both.
  static const Use* Better(const Use& first, const Use& second) {
    for (const short quality : {kKnownParameter, kComputedParameter}) {
      if (first.qualityCounts[quality] > second.qualityCounts[quality]) return &first;
      if (second.qualityCounts[quality] > first.qualityCounts[quality]) return &second;
    }
    return nullptr;
  }

  MekTessStoreZor& _Store;
  MekEdge& _Edge;
  MekEdgeWTData& _EdgeData;
  MekTessEdgeIter& _Iterator;
  int _Tag;
  double _Low = 0, _High = 0, _P0 = 0, _P1 = 0;
  double _Epsilon = 0;
  std::vector<double> _Cached;
  Use _Uses[3];
  MekStatus _Status = S_OK;
};

void MekTessStoreZor::StoreEdge(MekEdge* edge, bool /*isInput*/, MekTessEdgeIter* iterator) {
  if (!edge || !iterator) {
    MekSysCheckFailure("ExpressionCheck:iEdge && iEdgeIter");
    return;
  }
  MekEdgeWTData* edgeData = _Data ? _Data->GetEdgeWTData(edge) : nullptr;
  if (!edgeData) return;
  const MekStatus result = EdgeUses(*this, *edge, *edgeData, *iterator).Store();
  if (MekFailed(result) && !MekFailed(_Status)) {
    MekRIXOutput::GetOut() << "MekTessStoreZor::StoreEdge Failed for edge :" << edge->GetPersistentTag() << "\n";
    _Status = result;
  }
}
