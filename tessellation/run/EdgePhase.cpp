// Gives every edge and bare curve its polyline: from the store's cache, from the caller's known polyline, or by
// sampling.
//
// Two edges of a narrow face can be closer to each other than the sag, and their polylines then cross in the face's
// (u, v), where no triangulation is possible. Such edges are sampled again with a sag that shrinks tenfold each time,
// until they no longer cross or the sag has reached the model's resolution.

#include <algorithm>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/system/MekScopeExit.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekUsePolygonalAttr.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/run/RemoveDuplicates.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/edge/MekTessPointOnEdgeCache.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"
#include "tessellation/store/MekTessEdgeQueryInterface.h"
#include "tessellation/store/MekTessStore.h"

namespace {

using std::views::reverse;

constexpr double kSagReduction = 0.1;
constexpr double kKeepStep = -1.0;

bool RefinesOnlyCrossingEdges() {
  return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_MoreAccurate2DIntersection);
}

bool RepairsNarrowRegions() { return MekTessInfo::OfficialCheckConfig(MekRIXVersionLevel_Tess_Alter_NarrowReg); }

// --- Polylines that exist already ---

// Starts a polyline with the edge's two ends, and takes the points between them in order.
class PolylineFiller {
 public:
  PolylineFiller(MekTessEdge& edge, MekTessContainer& container)
      : _Edge(edge), _PointMaker(*container.GetCurveSampler()->GetPointsCreator()) {
    edge.GetExtremities(_First, _Last, &container);
    if (!_First || !_Last) ThrowInternalError();
    _Newest = _First;
  }

  double ParameterAt(double fraction) const {
    return _First->GetParameter() + (_Last->GetParameter() - _First->GetParameter()) * fraction;
  }

  void Add(double parameter, const double* xyz) {
    MekMathPoint* position = _PointMaker.CreatePoint({xyz[0], xyz[1], xyz[2]});
    if (MekTessPointOnCurve* point = _Edge.InsertPoint(parameter, _Newest, _Last, position)) _Newest = point;
  }

 private:
  MekTessEdge& _Edge;
  MekTessBodySampler& _PointMaker;
  MekTessPointOnCurve* _First = nullptr;
  MekTessPointOnCurve* _Last = nullptr;
  MekTessPointOnCurve* _Newest;
};

bool TakePolylineFromStore(MekTessEdge& edge, MekTessContainer& container, MekTessStore& store) {
  int count = 0;
  double* points = nullptr;
  double* fractions = nullptr;
  MekTessPointOnEdgeCache* chain = nullptr;
  store.SetEdge(edge.GetEdge(), count, points, fractions, chain);
  if (count <= 0 || !points || !fractions) return false;
  if (edge.SetDiscretizationFromCache(chain, count, fractions) == MekTessEdge::kPolylineComplete) return true;

  PolylineFiller polyline(edge, container);
  for (int i = 1; i < count - 1; ++i) polyline.Add(polyline.ParameterAt(fractions[i]), points + 3 * i);
  return true;
}

bool TakeKnownPolyline(MekTessEdge& edge, MekTessContainer& container) {
  const MekEdgeUsePolygonalAttr* attribute = edge.KnownEdgeAttrib();
  if (!attribute) return false;
  const MekTessEdgeQueryInterface& known = *attribute->GetQuery();

  PolylineFiller polyline(edge, container);
  for (int i = 1; i < known.GetNumberOfPoints() - 1; ++i) {
    double parameter = 0.0, position[3] = {};
    known.GetPtCoord(i, position);
    known.GetCrvParam(i, parameter);
    polyline.Add(parameter, position);
  }
  return true;
}

// --- New polylines ---

void Sample(MekTessCurve& curve, const MekEdgeCurve* edgeCurve, MekTessContainer& container) {
  const std::span<MekCurve* const> components = edgeCurve ? edgeCurve->GetComponents() : std::span<MekCurve* const>();
  for (const MekCurve* component : components) component->Lock();
  const MekScopeExit unlock([components] {
    for (const MekCurve* component : components) component->Unlock();
  });
  container.GetCurveSampler()->SetCurve(&curve);
  container.GetCurveSampler()->Discretize(&container);
}

MekTessPointOnEdgeCache::SurfaceData SurfaceDataOf(const MekTessPointOnSurface& point) {
  const MekMathVector& normal = point.GetNormal();
  return {
      point.GetParamU(), point.GetParamV(), point.GetWidthU(), point.GetWidthV(), {normal[0], normal[1], normal[2]}};
}

// The points of the edge with their data on each face, linked in order.
std::vector<MekTessPointOnEdgeCache> MakeCacheChain(const MekTessEdge& edge) {
  std::vector<MekTessPointOnEdgeCache> chain;
  for (const MekTessPointOnCurve* point = edge.GetFirstPoint(); point; point = point->GetNext()) {
    MekTessPointOnEdgeCache& item = chain.emplace_back(point->GetParameter());
    item.SetSpacePoint(*point->GetSpacePoint());
    for (int pcurve = 0; pcurve < edge.GetCountPCurves(); ++pcurve)
      if (const MekTessPointOnSurface* onSurface = PointOnSurfaceOf(point, pcurve))
        item.SetPointsOnSurface(pcurve, SurfaceDataOf(*onSurface));
  }
  for (std::size_t i = 1; i < chain.size(); ++i) {
    chain[i - 1].SetNext(&chain[i]);
    chain[i].SetPrevious(&chain[i - 1]);
  }
  return chain;
}

void HandToStore(const MekTessEdge& edge, bool withCacheChain, MekTessStore& store) {
  std::vector<double> coordinates, parameters;
  for (const MekTessPointOnCurve* point = edge.GetFirstPoint(); point; point = point->GetNext()) {
    const double* xyz = point->GetSpacePoint()->data();
    coordinates.insert(coordinates.end(), xyz, xyz + 3);
    parameters.push_back(point->GetParameter());
  }
  if (parameters.empty()) return;
  std::vector<MekTessPointOnEdgeCache> chain;
  if (withCacheChain) chain = MakeCacheChain(edge);
  store.GetEdge(edge.GetEdge(), static_cast<int>(parameters.size()), coordinates.data(), parameters.data(),
                withCacheChain ? chain.data() : nullptr);
}

// A polyline that an error has cut short keeps no sag, so neither it nor a face on it may pass for a result.
void GiveUp(MekTessCurve& curve, MekTessContainer& container) {
  curve.ReInit(false);
  for (const auto& face : container.GetListTessFaces())
    for (const MekTessEdge* edge : face->Edges())
      if (edge == &curve) face->SetFaceKO();
}

// --- Crossings ---

// Samples the curves again with a fraction of the edge sag. With `keepPoints`, their present points are kept.
void Resample(std::span<MekTessCurve* const> curves, double sagFactor, bool keepPoints, MekTessContainer& container) {
  MekTessCurveSampler& sampler = *container.GetCurveSampler();
  MekTessSamplerData* const usual = sampler.GetSamplingData();
  MekTessSamplerData finer(*usual, sagFactor, kKeepStep, false);
  sampler.ChangeSamplerData(&finer);
  const MekScopeExit restore([&] { sampler.ChangeSamplerData(usual); });
  for (MekTessCurve* curve : curves) {
    curve->ReInit(keepPoints);
    sampler.SetCurve(curve);
    sampler.ReDiscretize(&container);
  }
}

// Refines the edges of the faces whose boundary crosses itself.
class CrossingRefiner {
 public:
  CrossingRefiner(MekTessContainer& container, double halfSag, bool stepActive, bool keepPoints)
      : _Container(container), _HalfSag(halfSag), _StepActive(stepActive), _KeepPoints(keepPoints) {}

  // Has Run enter every edge that it refines in the table.
  void RecordIn(MekHTableOfPtrToInt& refinedEdges) { _RefinedEdges = &refinedEdges; }

  // Selects the face and its edges for refinement if its boundary crosses itself.
  bool Examine(MekTessFace& face, int mode = MekTessFace::kReportCrossings) {
    MekListPtrMekEdge crossing;
    if (face.AnalyseIntersec(_HalfSag, crossing, mode) == MekTessFace::kNoCrossing) return false;
    _Faces.push_back(&face);
    const bool takesAll = _StepActive && !RefinesOnlyCrossingEdges();
    for (MekTessEdge* edge : face.Edges())
      if (takesAll || crossing.Locate(edge->GetEdge())) _Edges.push_back(edge);
    return true;
  }

  void Run() {
    const double edgeSag = _Container.GetCurveSampler()->GetSamplingData()->Sag1D();
    const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
    double factor = 1.0;
    for (bool isLast = false; !_Faces.empty() && !isLast;) {
      factor = InPrecision(factor * kSagReduction);
      isLast = edgeSag * factor <= resolution;
      if (isLast) factor = InPrecision(resolution / edgeSag);
      RefineSelectedEdges(factor);
      ExamineAgain();
    }
  }

 private:
  void RefineSelectedEdges(double sagFactor) {
    RemoveDuplicates(_Edges);
    if (_RefinedEdges)
      for (const MekTessCurve* edge : _Edges) _RefinedEdges->Insert(edge, 1);
    Resample(_Edges, sagFactor, _KeepPoints, _Container);
    _Edges.clear();
  }

  void ExamineAgain() {
    for (MekTessFace* face : std::exchange(_Faces, {}))
      if (Examine(*face))
        for (MekTessEdge* edge : face->Edges()) edge->SetCriterion(nullptr);
  }

  MekTessContainer& _Container;
  double _HalfSag;
  bool _StepActive;
  bool _KeepPoints;
  MekHTableOfPtrToInt* _RefinedEdges = nullptr;
  std::vector<MekTessFace*> _Faces;
  std::vector<MekTessCurve*> _Edges;
};

// Lets the face repair its crossings by adding points, and refines the edges on which it cannot.
void RepairCrossings(MekTessFace& face, MekTessContainer& container) {
  const double edgeSag = container.GetCurveSampler()->GetSamplingData()->Sag1D();
  const double resolution = MekTessInfo::GetMekTolerance().GetResolution();
  for (double factor = InPrecision(kSagReduction);; factor = InPrecision(factor * kSagReduction)) {
    MekListPtrMekTessCurve unrepaired;
    if (face.AnalyseAndSolveIntersec(&unrepaired) == MekTessFace::kNoCrossing || factor * edgeSag < resolution) return;
    std::vector<MekTessCurve*> edges(unrepaired.begin(), unrepaired.end());
    RemoveDuplicates(edges);
    Resample(edges, factor, true, container);
  }
}

}  // namespace

void MekTessOperator::DiscretizeEdges() {
  if (ResetsArenasAfterUse()) _Container->GetCurveSampler()->GetTemporaryMemoryManager()->Reset();
  std::vector<MekTessCurve*> curves = CurveObjects();
  // A kept container that shares arenas also has the edges sampled that lost their polylines when it was kept.
  if (KeepsContainer() && SharesArenas())
    for (const auto& curve : _Container->GetListTessCurves())
      if (!curve->GetFirstPoint() && std::ranges::find(curves, curve.get()) == curves.end())
        curves.push_back(curve.get());
  for (MekTessCurve* curve : curves | reverse)
    if (!RunInObjectFrame([&] { DiscretizeCurve(*curve); })) GiveUp(*curve, *_Container);

  // The face-by-face run looks for crossings as it comes to each face.
  if (_LocalMode == kLocalFaceByFace) return;
  CrossingRefiner refiner(*_Container, GetParameters().GetSag2DInForce() * 0.5, _Settings.IsStepActive(),
                          RefinementKeepsPoints());
  for (const auto& face : _Container->GetListTessFaces() | reverse) refiner.Examine(*face);
  refiner.Run();
}

void MekTessOperator::DiscretizeCurve(MekTessCurve& curve) {
  MekTessEdge* edge = curve.IsACurve() ? nullptr : static_cast<MekTessEdge*>(&curve);
  if (edge && _Store && TakePolylineFromStore(*edge, *_Container, *_Store)) return;
  if (curve.GetFirstPoint()) curve.ReInit(false);  // An earlier run in this container left a polyline.
  if (edge && TakeKnownPolyline(*edge, *_Container)) return;

  MekTessMemoryManager& zoneArena = *_Container->GetCurveSampler()->GetTemporaryMemoryManager();
  if (!ResetsArenasAfterUse()) zoneArena.Reset();
  const MekScopeExit dropZones([&] {
    if (!ResetsArenasAfterUse()) return;
    curve.SetCriterion(nullptr);
    zoneArena.Reset();
  });
  Sample(curve, edge ? edge->GetEdgeCurve() : nullptr, *_Container);
  if (edge && _Store && _LocalMode != kLocalOff) HandToStore(*edge, _LocalMode == kLocalEdgeCaches, *_Store);
}

// Outside display, a local run must keep the points that the store has already been given.
bool MekTessOperator::RefinementKeepsPoints() const { return _LocalMode > kLocalOff && _Store->GeomVisu() == 0; }

int MekTessOperator::ProcessNarrowRegionLocal(MekTessFace& face, MekHTableOfPtrToInt& refinedEdges, double halfSag,
                                              bool stepActive) {
  // An edge that was refined for an earlier face goes back to the polyline that the store has.
  for (MekTessCurve* edge : face.Edges())
    if (refinedEdges.Contains(edge)) TakePolylineFromStore(static_cast<MekTessEdge&>(*edge), *_Container, *_Store);

  if (RepairsNarrowRegions()) {
    RepairCrossings(face, *_Container);
  } else {
    CrossingRefiner refiner(*_Container, halfSag, stepActive, RefinementKeepsPoints());
    refiner.RecordIn(refinedEdges);
    refiner.Examine(face, MekTessFace::kSplitTwoSegmentLoops);
    refiner.Run();
  }
  return 0;
}
