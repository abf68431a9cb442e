// An edge that bounds meshed faces arrives once, with one or two sides: the points that each face's mesh has along it.
// Each side fills the use of the edge in its face's working data: the mesh vertex of each point, in the direction of
// the edge, and its parameter normalised between the edge's limits.
//
// Both sides must end up with the same parameters, or the faces would be rebuilt with different points along the edge.
// So each side is first snapped to the parameters the edge already has (those of its data cache, else of its cached
// mesh): each cached value replaces the side's nearest one, unless a side value equals it already. Then, when the two
// sides disagree on how they found their parameters, the side whose parameters came more often straight from the
// curve may be copied onto the other.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/model/MekRIXTessIterators.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekRIXUVTessStoreZor.h"
#include "tessellation/modeller/MekRIXZorSettings.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"
#include "tessellation/results/MekTessEdgeIter.h"
#include "tessellation/views/MekUVEdgeCacheReader.h"

namespace {

// What the edge iterator says of how a point's parameter was found.
enum Quality : short {
  kNoParameter = MekRIXTessEdgeIter::kWNotFound,
  kKnownParameter = MekRIXTessEdgeIter::kWKnown,
  kComputedParameter = MekRIXTessEdgeIter::kWComputed,
};

struct Side {
  MekRIXUVEdgeCurveWTData* use = nullptr;
  int count = 0;
  MekRIXUVArray<int> numbers;
  MekRIXUVArray<double> params;
  MekRIXUVArray<short> qualities;
  int qualityCounts[3] = {};
};

// The normalised parameters of an edge data cache: from its combined buffers, else from its own record.
std::vector<double> CachedParameters(const MekTessEdgeDataCache& cache) {
  if (const MekMathPolyBuffers* buffers = cache._PolyBuffers.Get())
    if (!buffers->GetVertexWs().empty()) return buffers->GetVertexWs();
  return cache._Ws;
}

}  // namespace

class MekRIXUVTessStoreZor::EdgeSides {
 public:
  EdgeSides(MekRIXUVTessStoreZor& store, MekEdge& edge, MekRIXUVEdgeWTData& edgeData, MekTessEdgeIter& iterator)
      : _Store(store), _Edge(edge), _EdgeData(edgeData), _Iterator(iterator) {
    double smaller = 0, larger = 0;
    int orientation = 1;
    edgeData.GetBoundingLimits(smaller, larger, orientation);
    _A = orientation == 1 ? smaller : larger;
    _B = orientation == 1 ? larger : smaller;
  }

  MekStatus Store() {
    FindReferenceParameters();
    MekEdgeCurve* curve = _Edge.GetCurve();
    for (int k = 1; k <= 2; ++k) FillSide(k, curve, _Sides[k - 1]);
    if (_SeenSides == 2 && _Sides[0].use && _Sides[1].use) Synchronise();
    return _Result;
  }

 private:
  // The edge's cached parameters mapped between its limits: from its data cache in the working data, else from the
  // mesh cached on the edge.
  void FindReferenceParameters() {
    std::vector<double> normalised;
    if (MekTessEdgeDataCache* cache = _EdgeData.GetData()) {
      normalised = CachedParameters(*cache);
      cache->Release();
    } else if (MekUVEdgeCacheReader* reader = _Store._Reader.get()) {
      MekTessellateParamCache key;
      _Store._Settings->GetTessellateParamCache(key);
      // Memory refused while the cached mesh is read leaves the sides unsnapped, and the run answers out-of-memory.
      const MekStatus read = reader->Read(&_Edge, key, _Store._Settings->GetSoftwareConfiguration());
      if (read == E_OUTOFMEMORY) _Store.KeepFirstFailure(E_OUTOFMEMORY);
      if (read == S_OK && reader->GetNbPoints() > 0) {
        unsigned coordCount = 0, tangentCount = 0, paramCount = 0;
        const double *coords = nullptr, *tangents = nullptr, *params = nullptr;
        bool callerOwns = false;
        const MekStatus given = reader->GetBuffers(false, coordCount, coords, false, tangentCount, tangents, true,
                                                   paramCount, params, callerOwns);
        if (given == E_OUTOFMEMORY) _Store.KeepFirstFailure(E_OUTOFMEMORY);
        if (!MekFailed(given) && params && paramCount >= 2) normalised.assign(params, params + paramCount);
        if (callerOwns) MekRIXUVFree(const_cast<double*>(params));
      }
    }
    for (const double t : normalised) _References.push_back(_A + (_B - _A) * t);
  }

  // The first use of the edge in the face that no side has filled or taken yet, taken now. The builder records each
  // use's curves when it lays the face out, so that a use is known to be free by its points, not by its curves.
  MekRIXUVEdgeCurveWTData* ChooseUse(MekRIXUVFaceWTData& faceData, MekEdgeCurve* curve, MekPCurve* pcurve) {
    for (unsigned i = 1; i <= faceData.GetNbCrvs(); ++i) {
      MekRIXUVEdgeCurveWTData* use = faceData.GetCrvWTData(i);
      if (use->GetEdgeWTData() != &_EdgeData || use->GetNbMeshVertices() > 0 || use == _Taken) continue;
      use->SetOriginalCurve(curve, pcurve);
      return _Taken = use;
    }
    return nullptr;
  }

  // A side without face, p-curve, points or free use is skipped. Once memory is refused, no side adds points.
  void FillSide(int k, MekEdgeCurve* curve, Side& side) {
    const int n = _Iterator.GetEdgeNbPts(k);
    MekFace* face = _Iterator.GetFace(k);
    MekPCurve* pcurve = _Iterator.GetPCurve(k);
    if (!face || !pcurve) return;
    ++_SeenSides;
    MekRIXUVFaceWTData* faceData = _Store._Data->GetFaceWTData(face);
    if (!faceData) return;
    MekRIXUVEdgeCurveWTData* use = ChooseUse(*faceData, curve, pcurve);
    if (n <= 0 || !use) return;
    side.use = use;
    side.count = n;
    use->SetLimits(_A, _B);
    use->SetOriginalCurve(curve, pcurve);

    const auto size = static_cast<std::size_t>(n);
    side.numbers = MekRIXUVNewArray<int>(size);
    if (!side.numbers) return Refused();
    _Iterator.GetEdgeNuPts(k, side.numbers.get());
    if (_Store._Settings->GenerateVertexWs()) {
      side.params = MekRIXUVNewArray<double>(size);
      side.qualities = MekRIXUVNewArray<short>(size);
      if (!side.params || !side.qualities) return Refused();
      _Iterator.GetEdgeW(k, side.params.get(), side.qualities.get());
      Snap(side);
    }
    if (_Result == S_OK) AppendPoints(k, side);
  }

  void Refused() { _Result = E_OUTOFMEMORY; }

  void Snap(Side& side) const {
    if (_References.empty()) return;
    double* p = side.params.get();
    const int n = side.count;
    const auto m = static_cast<int>(_References.size());
    if (m == n && MatchesExactly(p, n)) return;
    for (const double r : _References) {
      bool present = false;
      for (int i = 0; i < n && !present; ++i) present = p[i] == r;
      if (present) continue;
      double bound = std::abs(_B - _A);
      int nearest = -1;
      for (int i = 0; i < n; ++i)
        if (std::abs(p[i] - r) < bound) {
          bound = std::abs(p[i] - r);
          nearest = i;
        }
      if (nearest >= 0) p[nearest] = r;
    }
  }

  // Whether the side holds exactly the reference values, in their order or in reverse order, as their spans tell.
  bool MatchesExactly(const double* p, int n) const {
    const double referenceSpan = _References.back() - _References.front();
    bool reversed = false;
    if (referenceSpan == p[n - 1] - p[0])
      reversed = false;
    else if (referenceSpan == p[0] - p[n - 1])
      reversed = true;
    else
      return false;
    for (int i = 0; i < n; ++i)
      if (_References[static_cast<std::size_t>(i)] != p[reversed ? n - 1 - i : i]) return false;
    return true;
  }

  void AppendPoints(int k, Side& side) const {
    const bool sameSense = _Iterator.GetSameSens(k) != 0;
    const int n = side.count;
    for (int j = 0; j < n; ++j) {
      const int at = sameSense ? j : n - 1 - j;
      int count = 0;
      side.use->AppendMeshVertex(side.numbers[static_cast<std::size_t>(at)], count);
      if (!side.params) continue;
      const short quality = side.qualities[static_cast<std::size_t>(at)];
      side.use->SetVertexLocalParam(count, LocalParameter(side.params[static_cast<std::size_t>(at)], quality, j, n));
      if (quality >= kNoParameter && quality <= kComputedParameter) ++side.qualityCounts[quality];
    }
  }

  // Between the edge's limits; a point without parameter is marked -1. A degenerate edge, whose limits coincide,
  // spaces its points evenly from 0 to 1.
  double LocalParameter(double p, short quality, int j, int n) const {
    if (quality == kNoParameter) return -1.0;
    if (_B == _A) return n > 1 ? static_cast<double>(j) / (n - 1) : 0.0;
    return (p - _A) / (_B - _A);
  }

  void Synchronise() const {
    const Side &first = _Sides[0], &second = _Sides[1];
    if (first.count != second.count) {
      MekRIXOutput::GetOut() << " -> Boudary Pb in MekRIXUVTessStoreZor::StoreEdge : " << _EdgeData.GetTag()
                             << " - NbPtsCrv[0] = " << first.count << " != NbPtsCrv[1] = " << second.count << "\n";
      return;
    }
    const auto allKnown = [](const Side& side) { return side.qualityCounts[kKnownParameter] == side.count; };
    if (allKnown(first) && allKnown(second)) return;
    const Side* source = Better(first, second);
    if (!source || !MekRIXModellerSwitches::SynchroCrvLocalParams) return;
    const Side& target = source == &first ? second : first;
    MekRawColldouble params;
    source->use->GetLocalParams(params);
    for (int i = 1; i <= first.count && i <= params.Size(); ++i)
      if (MekFailed(target.use->SetVertexLocalParam(i, params[i]))) break;
  }

  // The side with more known parameters, else with more computed ones; null on a tie of both.
  static const Side* Better(const Side& first, const Side& second) {
    for (const short quality : {kKnownParameter, kComputedParameter}) {
      if (first.qualityCounts[quality] > second.qualityCounts[quality]) return &first;
      if (second.qualityCounts[quality] > first.qualityCounts[quality]) return &second;
    }
    return nullptr;
  }

  MekRIXUVTessStoreZor& _Store;
  MekEdge& _Edge;
  MekRIXUVEdgeWTData& _EdgeData;
  MekTessEdgeIter& _Iterator;
  double _A = 0;
  double _B = 0;
  std::vector<double> _References;
  Side _Sides[2];
  int _SeenSides = 0;
  MekRIXUVEdgeCurveWTData* _Taken = nullptr;
  MekStatus _Result = S_OK;
};

void MekRIXUVTessStoreZor::StoreEdge(MekEdge* edge, bool isInput, MekTessEdgeIter* iterator) {
  if (!isInput || !_Data || !_Settings) return;
  if (!edge || !iterator) {
    MekSysCheckFailure("ExpressionCheck:iEdge && iEdgeIter");
    return;
  }
  MekRIXUVEdgeWTData* edgeData = EdgeDataOf(*edge);
  if (!edgeData) return;
  const MekStatus result = EdgeSides(*this, *edge, *edgeData, *iterator).Store();
  if (MekFailed(result) && !MekFailed(_Status)) {
    MekRIXOutput::GetOut() << "MekRIXUVTessStoreZor::StoreEdge Failed for edge :" << edgeData->GetTag() << "\n";
    _Status = result;
  }
}
