// A run collects its cells, derives its tolerances from the model and the sag, publishes itself in MekTessInfo, fills
// a container with one mesh object for each cell, and starts the phases. Whatever goes wrong on the way becomes a
// diagnostic, except for running out of memory.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekScopeExit.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"
#include "tessellation/run/FaceRemoval.h"
#include "tessellation/run/MekTessCheckPoints.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/run/RemoveDuplicates.h"
#include "tessellation/run/ReplayNotifier.h"
#include "tessellation/run/TimedPreAnalysis.h"
#include "tessellation/sampling/MekTessBodySamplerRIX.h"
#include "tessellation/store/MekTessStore.h"

namespace {

// The diagnostic for an error that ended a run. Running out of memory is thrown again.
MekTessDiagnostic DiagnoseOrRethrow(const MekError& error) {
  if (MekRIXIsANoMoreMemoryError(error)) throw;
  return error.IsAKindOf(MekTessInError::ClassName()) ? MekTessDiagnosticFailed : MekTessDiagnosticPartial;
}

// A null input fails the run.
template <class Input>
Input& Require(Input* input) {
  if (!input) ThrowInternalError();
  return *input;
}

template <class Cell>
void TakeBodyCells(std::span<Cell* const> cells, std::vector<Cell*>& list) {
  list.assign(cells.begin(), cells.end());
  if (MekTessVars::TessXScaleCells == 1) std::ranges::sort(list, std::greater(), &Cell::GetPersistentTag);
}

int CountOf(const auto& list) { return static_cast<int>(list.size()); }

}  // namespace

// One run on cells and bare geometry.
class MekTessOperator::Runner {
 public:
  Runner(MekTessOperator& tessOperator, GeometryKind kind, MekTessStore& store)
      : _Operator(tessOperator), _IsExact(kind == GeometryKind::kExact), _Store(store) {}
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  ~Runner() {
    if (_OwnsExclusions) _Operator.UnsetExcludedCellsForDoYouNeed();
  }

  MekTessDiagnostic Run(const ReplayNotifier<MekTessOperator>& replay) {
    if (_IsExact && _Operator._Body) MekHZKTopBodyTools::IsRunningTessOperator(*_Operator._Body);
    CollectCells();
    if (replay.IsListening()) RecordUnneededCells();
    replay.Before();

    if (!HasInput()) return MekTessDiagnosticNothingDone;
    const MekGeoFactory* factory = _Operator.FactoryOfInput(_Edges, _Faces);
    if (!factory) return MekTessDiagnosticFailed;

    PrepareContainer();
    Publish(factory->GetTolerance());
    PrepareSampler();
    FillContainer();
    if (IsContainerEmpty()) return MekTessDiagnosticNothingDone;

    const MekTessDiagnostic result = _IsExact ? RunPhases() : MekTessDiagnosticDone;
    if (_PreAnalysis) _PreAnalysis->CountTriangles();
    return result;
  }

 private:
  // --- The input ---

  void CollectCells() {
    MekListPtrMekCell named;
    _Store.WhichCellsDoYouNeed(named);
    _Operator._LocalMode = _Store.UseLocalTessellation();
    MekTessInfo::SetLocalTessellation(_Operator._LocalMode);
    if (_IsExact) MekTessInfo::SetGeomVisu(_Store.GeomVisu());

    _StoreNamedCells = !named.IsEmpty();
    for (MekCell* cell : named) SortIn(cell);
    // This is the incremental mode that the previous run published, since this run has not published its own yet.
    if (!_StoreNamedCells && _Operator._Body && !MekTessInfo::IsIncrModeOn()) TakeCellsOf(*_Operator._Body);
    _Edges.insert(_Edges.end(), _Operator._Edges.begin(), _Operator._Edges.end());
    _Faces.insert(_Faces.end(), _Operator._Faces.begin(), _Operator._Faces.end());
  }

  void SortIn(MekCell* cell) {
    if (MekFace* face = MekCast<MekFace>(cell)) _Faces.push_back(face);
    if (MekEdge* edge = MekCast<MekEdge>(cell)) _Edges.push_back(edge);
    if (MekVertex* vertex = MekCast<MekVertex>(cell)) _Vertices.push_back(vertex);
  }

  void TakeCellsOf(const MekBody& body) {
    const int dimension = _Operator.DimensionLimit();
    if (dimension >= 2) TakeBodyCells(body.GetFaces(), _Faces);
    if (dimension >= 1) TakeBodyCells(body.GetEdges(), _Edges);
    if (dimension >= 0) TakeBodyCells(body.GetVertices(), _Vertices);
  }

  // A replay has no store to ask, so the store's refusals are recorded as excluded cells.
  void RecordUnneededCells() {
    if (_StoreNamedCells || _Operator.IsExcludedCellsForDoYouNeed()) return;
    MekListPtrMekIRIXObject unneeded;
    const auto ask = [&](MekCell* cell) {
      if (cell && !_Store.DoYouNeed(cell)) unneeded.Append(cell);
    };
    std::ranges::for_each(_Vertices, ask);
    std::ranges::for_each(_Edges, ask);
    std::ranges::for_each(_Faces, ask);
    _OwnsExclusions = true;
    _Operator.SetExcludedCellsForDoYouNeed(unneeded);
  }

  bool HasInput() const {
    return !(_Vertices.empty() && _Edges.empty() && _Faces.empty() && _Operator._Curves.empty() &&
             _Operator._Surfaces.empty());
  }

  bool IsWanted(MekCell& cell) const {
    return !_Operator._ExcludedCells.Contains(&cell) && (_StoreNamedCells || _Store.DoYouNeed(&cell));
  }

  // --- Setting up ---

  MekTessContainer& Container() const { return *_Operator._Container; }

  // A kept container carries everything over, and the given edges are freed for the faces of this run.
  // Mended: a container whose edges have dropped their p-curves (an earlier run that did not keep it) cannot give a
  // face its domain again, and every face of this run would fail, so it is replaced.
  void PrepareContainer() {
    if (_Operator._Container && _Operator.KeepsContainer() && !_Operator._EdgesAreReset) {
      for (const MekEdge* edge : _Operator._Edges)
        if (MekTessEdge* object = Container().FindEdge(edge))
          for (const int use : {1, 2}) object->SetContourEdge(use, nullptr, nullptr, nullptr, MekTessEdgeUse::kNoSense);
      ForgetMeshedFaces();
      if (SharesArenas()) ForgetPolylines();
    } else {
      _Operator.ReplaceContainer(CountOf(_Edges) + CountOf(_Operator._Curves),
                                 CountOf(_Faces) + CountOf(_Operator._Surfaces), CountOf(_Vertices));
    }
  }

  // Mended: a face object is meshed once. Meshed again, it would hold both meshes; a face that this run meshes again
  // starts from a new one.
  void ForgetMeshedFaces() {
    for (const MekFace* face : _Faces) {
      if (MekTessFace* object = Container().FindFace(face)) {
        DetachFromEdgesAndVertices(*object);
        Container().DeleteFace(*object);
      }
    }
  }

  // Mended: the points that the edges made on their faces went with the body sampler's arena when it was handed over,
  // so the edges that this run samples drop their polylines, and take them again from the store or from their curves.
  // So do the kept edges of this run's faces that were not given: the edge phase samples them again too.
  void ForgetPolylines() {
    for (MekTessCurve* curve : _Operator.CurveObjects())
      if (curve->GetFirstPoint()) curve->ReInit(false);
    for (const MekFace* face : _Faces)
      for (const MekBoundary& boundary : face->GetBoundaries())
        for (const MekOrientedCell& use : boundary._Domain->GetCells()) {
          const MekEdge* edge = MekCast<MekEdge>(use._Cell);
          MekTessEdge* kept = edge ? Container().FindEdge(edge) : nullptr;
          if (kept && kept->GetFirstPoint()) kept->ReInit(false);
        }
  }

  void Publish(const MekTolerance& tolerance) {
    MekTessParameters& parameters = _Operator.GetParameters();
    parameters.SetScale(tolerance.GetScale());
    if (MekTessVars::tessratiomodelsag >= 1 && _Operator._Body) _PreAnalysis.emplace(_Operator, tolerance);

    const double sag = std::min(parameters.GetSag1D_d(), parameters.GetSag2D_d());
    _Operator.Publish(
        MekTessToleranceSet::ForSag(tolerance.GetResolution(), _IsExact ? InPrecision(sag) : sag, _Operator._SmallSag),
        tolerance);
  }

  void PrepareSampler() {
    MekTessSettings& settings = _Operator._Settings;
    if (!_Faces.empty() && settings.GetWysiwyg() == kWysiwygWithoutFaces) settings.SetWysiwyg(0);
    if (!_Operator._BodySampler) _Operator.CreateBodySampler();
  }

  // --- Filling the container ---

  void FillContainer() {
    for (MekVertex* vertex : _Vertices)
      if (IsWanted(Require(vertex))) Container().GetVertex(*vertex, true);
    for (MekEdge* edge : _Edges)
      if (IsWanted(Require(edge))) AddInputEdge(*edge);
    for (MekFace* face : _Faces)
      if (IsWanted(Require(face))) AddFace(*face);
    for (const auto& [curve, limits] : std::exchange(_Operator._Curves, {}))
      Container().GetCurve(Require(curve), limits.GetLow(), limits.GetHigh());
    for (const auto& [surface, limits] : std::exchange(_Operator._Surfaces, {}))
      Container().GetFaceSurface(Require(surface), *_Operator._Tolerances, limits);

    if (!_Operator.KeepsContainer()) return;
    RemoveDuplicates(_Operator._Vertices);
    RemoveDuplicates(_Operator._Edges);
    RemoveDuplicates(_Operator._Faces);
  }

  void NoteVertex(MekVertex* vertex) {
    if (vertex && _Operator.KeepsContainer()) _Operator._Vertices.push_back(vertex);
  }

  void AddVerticesOf(const MekEdge& edge) {
    for (MekVertex* vertex : {edge.GetStartVertex(), edge.GetEndVertex()})
      if (vertex) Container().GetVertex(*vertex, false);
  }

  void AddInputEdge(MekEdge& edge) {
    NoteVertex(edge.GetStartVertex());
    NoteVertex(edge.GetEndVertex());
    AddVerticesOf(edge);
    Container().GetEdge(edge, true, OnlySurfaceOf(edge));
  }

  // When a single face is meshed against an edge that the store has cached, the edge's other faces do not matter.
  MekSurface* OnlySurfaceOf(MekEdge& edge) const {
    const bool meshesOneFace = _Operator._LocalMode != kLocalOff && !_Operator._Body && _Faces.size() == 1;
    return _IsExact && meshesOneFace && _Store.IsCacheAvailable(&edge) ? Require(_Faces.front()).GetSurface() : nullptr;
  }

  void AddFace(MekFace& face) {
    for (const MekBoundary& boundary : face.GetBoundaries()) AddCellsOf(*boundary._Domain);

    const MekBody* body = _Operator._Body ? _Operator._Body : _Operator._AgregatingBody;
    const std::optional<short> inBody = body ? face.GetOrientationInBody(*body) : std::nullopt;
    const short orientation = body ? inBody.value_or(1) : face.GetOrientation();
    Container().GetFace(face, *_Operator._Tolerances, inBody.has_value(), orientation);
  }

  void AddCellsOf(const MekDomain& domain) {
    // Two single segments between the same two vertices would enclose nothing.
    const bool needsInnerPoints = domain.GetNbCells() == 2 && _Operator._LocalMode == kLocalOff;
    for (const MekOrientedCell& use : domain.GetCells()) {
      NoteVertex(MekCast<MekVertex>(use._Cell));
      MekEdge* edge = MekCast<MekEdge>(use._Cell);
      if (!edge) continue;
      if (!Container().FindEdge(edge)) AddVerticesOf(*edge);
      MekTessEdge* object = Container().GetEdge(*edge, false);
      if (object && needsInnerPoints) object->AcceptSingleBarTessellation(false);
    }
  }

  bool IsContainerEmpty() const {
    return Container().GetListTessVertex().empty() && Container().GetListTessCurves().empty() &&
           Container().GetListTessFaces().empty();
  }

  MekTessDiagnostic RunPhases() {
    if (_PreAnalysis) _PreAnalysis->StartMeshing();
    const MekTessDiagnostic result =
        _Operator._LocalMode == kLocalFaceByFace ? _Operator.ComputeLocal() : _Operator.Compute();
    if (_PreAnalysis) _PreAnalysis->StopMeshing();
    return result;
  }

  static constexpr int kWysiwygWithoutFaces = 1;

  MekTessOperator& _Operator;
  const bool _IsExact;
  MekTessStore& _Store;
  std::vector<MekVertex*> _Vertices;
  std::vector<MekEdge*> _Edges;
  std::vector<MekFace*> _Faces;
  bool _StoreNamedCells = false;
  bool _OwnsExclusions = false;
  std::optional<TimedPreAnalysis> _PreAnalysis;
};

MekTessDiagnostic MekTessOperator::Run(MekTessStore& store) { return RunOn(GeometryKind::kExact, store); }

MekTessDiagnostic MekTessOperator::RunOn(GeometryKind kind, MekTessStore& store) {
  MekTessVars::MekTessVars_Init();
  _LastResult = MekTessDiagnosticNothingDone;
  _Store = &store;
  const MekScopeExit forgetStore([this] { _Store = nullptr; });
  const MekTessParameters::Transaction transaction(GetParameters());
  const MekVQDMeasure measure(MekVQDMeasureDomain_Polyhedral, MekVQDMeasureOperation_Tessellation);
  const bool hasCheckPoint = kind == GeometryKind::kPolyhedral;
  if (hasCheckPoint) MekechCheckPoint::Start(kRunCheckPointId, this, ChkRun);

  const ReplayNotifier replay(*this, strTessellate);
  try {
    const MekRIXTransaction bracket(MekRIXTransaction::kTessellation, 0, MekBodyType,
                                    _Body ? _Body->GetPersistentTag() : 0);
    _LastResult = Runner(*this, kind, store).Run(replay);
  } catch (const MekError& error) {
    _LastResult = DiagnoseOrRethrow(error);
  }

  if (hasCheckPoint && MekechCheckPoint::IsAvailable(kRunCheckPointId) == 0)
    MekechCheckPoint::End(kRunCheckPointId, &store, ChkRun);
  replay.After();
  return _LastResult;
}

MekTessDiagnostic MekTessOperator::RunPoly(MekTessStore& store) {
  const MekTessParameters::Transaction transaction(GetParameters());
  const ReplayNotifier replay(*this, strTessellate);
  replay.Before();
  try {
    if (const MekTessDiagnostic setUp = SetUpPolygon(store); setUp != MekTessDiagnosticDone) return setUp;
    const MekTessDiagnostic result = Compute();
    replay.After();
    return result;
  } catch (const MekError& error) {
    replay.Failed();
    return DiagnoseOrRethrow(error);
  }
}

MekTessDiagnostic MekTessOperator::SetUpPolygon(MekTessStore& store) {
  if (!_Poly) return MekTessDiagnosticNothingDone;
  _LocalMode = kLocalOff;
  ReplaceContainer(0, 1, 0);

  double resolution = 0.0;
  if (_Poly->GetResolution(resolution) != 0) return MekTessDiagnosticFailed;
  const MekGeoFactory* factory = _Poly->GetFactory();
  Publish(MekTessToleranceSet(resolution), factory ? factory->GetTolerance() : MekGetDefaultTolerance());
  CreateBodySampler();

  auto* polygon = dynamic_cast<MekTessInFaceSurfacePoly*>(_Poly);
  if (!polygon || !polygon->DoYouNeed(&store)) return MekTessDiagnosticNothingDone;
  _Container->GetFaceSurfacePoly(*polygon, *_Tolerances);
  return MekTessDiagnosticDone;
}

// The sampler goes too: it is tied to its container, and holds the points of that container's edges.
void MekTessOperator::ReplaceContainer(int curveCount, int faceCount, int vertexCount) {
  _Container.reset();
  _BodySampler.reset();
  _EdgesAreReset = false;
  _Container = std::make_unique<MekTessContainer>(this, curveCount, faceCount, vertexCount);
}

void MekTessOperator::Publish(const MekTessToleranceSet& tolerances, const MekTolerance& modelTolerance) {
  _Tolerances = std::make_unique<MekTessToleranceSet>(tolerances);
  MekTessInfo::Initialize(GetParameters(), tolerances, modelTolerance);
}

void MekTessOperator::CreateBodySampler() {
  _BodySampler = std::make_unique<MekTessBodySamplerRIX>(_Settings, *_Tolerances, _Container.get());
}
