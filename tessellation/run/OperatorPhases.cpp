// The order of the phases, and those that work on vertices and faces.
//
// Vertices and edges come first, so that neighbouring faces share their boundary points. All the face domains are then
// built before any face is meshed, because meshing a face may add points to its edges, and so to its neighbours. The
// face-by-face run gives that up to hold only one face at a time. A modeller error costs only the object that it hits.

#include <cmath>
#include <ranges>
#include <unordered_set>
#include <vector>

#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekReports.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/RunRules.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/run/FaceRemoval.h"
#include "tessellation/run/MekTessOperator.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/surface/MekTessSurface.h"
#include "tessellation/sampling/surface/MekTessSurfaceSampler.h"
#include "tessellation/store/MekTessStore.h"

namespace {

using std::views::reverse;

// --- Gates ---

bool KeepsGridArena() {
  return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0002_LVL1) && HasDoctor(kDoctorKeepArena);
}

bool RegularizesAllFaces() {
  return HasGenerationOrDoctor(MekRIXVersionLevel_Tess_0003_LVL1) && HasDoctor(kDoctorRegularize);
}

bool FitsGridsToFaces() { return MekTessInfo::TessRegularize() >= kRegularizeFittedGrid; }

// --- The input check ---

void RequireAtLeast(double length, double limit, const char* key) {
  const double margin = ComparisonMargin(length, limit, MekTessInfo::GetMekTolerance().GetLengthEpsilon());
  if (!std::isfinite(length) || limit - length > margin) ThrowTessError(key, {length, limit});
}

bool IsAngleInRange(const MekTessParameters& parameters) {
  using Limits = MekTessParameters;
  if (!UsesDoublePrecision()) {
    const float angle = parameters.GetMaxAngle_f_deprecated();
    return Limits::DefaultMaxAngleMin_f_deprecated <= angle && angle <= Limits::DefaultMaxAngleMax_f_deprecated;
  }
  const double angle = parameters.GetMaxAngle_d();
  const double margin = MekTessInfo::GetMekTolerance().GetLengthEpsilon();
  return Limits::DefaultMaxAngleMin_d - margin <= angle && angle <= Limits::DefaultMaxAngleMax_d + margin;
}

// --- The objects of a phase ---

template <class Object>
std::vector<Object*> AllOf(const MekTessContainer::List<Object>& list) {
  std::vector<Object*> objects;
  objects.reserve(list.size());
  for (const auto& object : list) objects.push_back(object.get());
  return objects;
}

// A cell without an object is reported and left out.
template <class Object, class Cell, class Find>
std::vector<Object*> ObjectsOf(const std::vector<Cell*>& cells, Find find) {
  std::vector<Object*> objects;
  for (const Cell* cell : cells) {
    if (Object* object = find(cell))
      objects.push_back(object);
    else
      MekRIXnull();
  }
  return objects;
}

// --- Steps on one face ---

MekRIXTransaction BracketFace(const MekTessFace& face) {
  return MekRIXTransaction(MekRIXTransaction::kTessellation, 0, MekFaceType, face.GetTag());
}

// A modeller error gives the face up.
template <class Step>
void RunOnFace(MekTessFace& face, Step step) {
  if (!RunInObjectFrame(step)) face.SetFaceKO();
}

void DropGrid(MekTessSurfaceSampler& sampler) {
  if (MekTessSurface* surface = sampler.GetSurface())
    surface->ForgetGrid(sampler.GetPointsCreator()->GetMemoryManager());
  sampler.GetTemporaryMemoryManager()->Reset();
}

// Points the sampler at the face's surface, whose grid takes the place of the previous face's in the sampler's arena.
void PrepareGrid(MekTessFace& face, MekTessSurfaceSampler& sampler) {
  if (!KeepsGridArena()) DropGrid(sampler);
  sampler.DefineSurface(face.GetTessSurface());
  face.GetTessSurface()->SetMemoryManager(sampler.GetTemporaryMemoryManager());
}

void MeshFace(MekTessFace& face, MekTessSurfaceSampler& sampler) {
  if (!face.GetTessSurface()) return MekRIXnull();
  const MekRIXTransaction bracket = BracketFace(face);
  const MekGeometryLock lock(face.GetSurface());
  PrepareGrid(face, sampler);
  RunOnFace(face, [&] {
    if (FitsGridsToFaces()) face.UpdateSurfaceLimits();
    sampler.Discretize();
    face.Run();
  });
}

void Regularize(MekTessFace& face) {
  if (MekTessInfo::TessRegularize() < kRegularizeEvenGrid)
    face.RegularizeTriangles();
  else
    face.RegularizeTrianglesNew();
}

// --- The face-by-face run ---

// Meshes and delivers faces whose domain has been built, each followed by its inner vertices and its new edges.
class FaceByFaceMesher {
 public:
  FaceByFaceMesher(MekTessSurfaceSampler& sampler, MekTessStore& store) : _Sampler(sampler), _Store(store) {}

  void MeshAndDeliver(MekTessFace& face) {
    Mesh(face);
    if (HasDoctor(kDoctorRegularize)) Regularize(face);
    face.RenumPoint();
    face.GetResult(_Store);
    if (!face.GetFaceOK()) _Store.SetFaceKo();
    DeliverInnerVertices(face);
    DeliverNewEdges(face);
  }

 private:
  // Not MeshFace: this run opens no transaction, never fits the grid to the face, and samples the grid outside the
  // face's own frame, so that a failure there is caught by the caller's frame around the whole face.
  void Mesh(MekTessFace& face) {
    if (!face.GetTessSurface()) return MekRIXnull();
    const MekGeometryLock lock(face.GetSurface());
    PrepareGrid(face, _Sampler);
    _Sampler.Discretize();
    RunOnFace(face, [&] { face.Run(); });
  }

  void DeliverInnerVertices(const MekTessFace& face) {
    for (MekTessVertex* vertex : face.InnerVertices())
      if (vertex->IsThisVertexInFace()) vertex->GetResult(_Store);
  }

  void DeliverNewEdges(const MekTessFace& face) {
    for (MekTessEdge* edge : face.Edges())
      if (_DeliveredEdges.insert(edge).second) RunInObjectFrame([&] { edge->GetResult(_Store); });
  }

  MekTessSurfaceSampler& _Sampler;
  MekTessStore& _Store;
  std::unordered_set<const MekTessEdge*> _DeliveredEdges;
};

}  // namespace

// A run that keeps its container works only on the cells that were given to it.

std::vector<MekTessVertex*> MekTessOperator::VertexObjects() const {
  if (!KeepsContainer()) return AllOf(_Container->GetListTessVertex());
  return ObjectsOf<MekTessVertex>(_Vertices, [&](const MekVertex* vertex) { return _Container->FindVertex(vertex); });
}

std::vector<MekTessCurve*> MekTessOperator::CurveObjects() const {
  if (!KeepsContainer() || _Edges.empty()) return AllOf(_Container->GetListTessCurves());
  return ObjectsOf<MekTessCurve>(_Edges, [&](const MekEdge* edge) { return _Container->FindCurve(edge); });
}

std::vector<MekTessFace*> MekTessOperator::FaceObjects() const {
  if (!KeepsContainer()) return AllOf(_Container->GetListTessFaces());
  return ObjectsOf<MekTessFace>(_Faces, [&](const MekFace* face) { return _Container->FindFace(face); });
}

MekTessDiagnostic MekTessOperator::CheckInputParams() {
  if (!_Tolerances) return MekTessDiagnosticFailed;
  const MekTessParameters& parameters = GetParameters();
  const double confusion = _Tolerances->GetConfusionSpace();
  const double smallestSag = MekTessToleranceSet::SmallestSag(confusion, _SmallSag);

  RequireAtLeast(parameters.GetSag1DInForce(), smallestSag, MekTessInError::kInvalidSag);
  RequireAtLeast(parameters.GetSag2DInForce(), smallestSag, MekTessInError::kInvalidSag);
  if (parameters.IsStepActive()) RequireAtLeast(parameters.GetStepInForce(), confusion, MekTessInError::kInvalidStep);
  if (!IsAngleInRange(parameters))
    ThrowTessError(MekTessInError::kInvalidAngle, {parameters.GetMaxAngle_d(), MekTessParameters::DefaultMaxAngleMin_d,
                                                   MekTessParameters::DefaultMaxAngleMax_d});
  return MekTessDiagnosticDone;
}

MekTessDiagnostic MekTessOperator::Compute() {
  if (!_Container || !_BodySampler) return MekTessDiagnosticFailed;
  CheckInputParams();
  DiscretizeVertices();
  DiscretizeEdges();
  DiscretizeInitFaces();
  if (SharesArenas()) {
    if (!HandOverGridArena()) return MekTessDiagnosticFailed;
  } else if (!KeepsContainer()) {
    DiscretizeResetEdges();
  }
  DiscretizeFaces();
  return MekTessDiagnosticDone;
}

// The edges keep their p-curves. The points that they made on the faces' surfaces go with the body sampler's temporary
// points, and what the faces make from here on goes with the grid of each face.
bool MekTessOperator::HandOverGridArena() {
  MekTessMemoryManager* const temporary = _BodySampler->GetTempoMemoryManager();
  MekTessSurfaceSampler* const surfaceSampler = _Container->GetSurfaceSampler();
  if (!temporary || !surfaceSampler) return false;
  temporary->Reset();
  // A kept container's body sampler holds the grid arena since its first run: it is reset, and kept.
  MekTessMemoryManager* const grids = surfaceSampler->GetTemporaryMemoryManager();
  if (temporary == grids) return true;
  _BodySampler->DeleteMemoryManager();
  _BodySampler->SetTempoMemoryManager(grids);
  return true;
}

void MekTessOperator::DiscretizeVertices() {
  const std::vector<MekTessVertex*> vertices = VertexObjects();
  for (MekTessVertex* vertex : vertices | reverse) {
    if (KeepsContainer() && vertex->GetSpacePoint()) continue;
    RunInObjectFrame([&] { vertex->Run(GetParameters(), *_Tolerances, *_BodySampler, _Body); });
  }
}

// Mended: a kept container also holds the faces of earlier runs, already set up. Setting one up again would give it a
// second domain, and the points of both would reach the store with its mesh; such a face is left as it is.
void MekTessOperator::DiscretizeInitFaces() {
  const auto buildDomains = [&](bool ofKnownFaces) {
    for (const auto& face : _Container->GetListTessFaces() | reverse) {
      if ((face->KnownFaceAttrib() != nullptr) != ofKnownFaces) continue;
      if (KeepsContainer() && face->GetPointFirst()) continue;
      const MekRIXTransaction bracket = BracketFace(*face);
      RunOnFace(*face, [&] {
        face->RunDisc(GetParameters());
        face->AnalyseExternalContourAndChangeOrientation();
      });
    }
  };
  if (MekTessInfo::IncrPropagate()) buildDomains(true);
  buildDomains(false);
}

// The domains have copied what they need from the edges' points on surfaces. Those points are dropped, and the ones
// that are made from here on go with the grid of their face.
void MekTessOperator::DiscretizeResetEdges() {
  for (const auto& curve : _Container->GetListTessCurves() | reverse) curve->SuppPCurve();
  _EdgesAreReset = true;
  _BodySampler->DeleteMemoryManager();
  _BodySampler->SetTempoMemoryManager(_Container->GetSurfaceSampler()->GetTemporaryMemoryManager());
}

void MekTessOperator::DiscretizeFaces() {
  const std::vector<MekTessFace*> faces = FaceObjects();
  MekTessSurfaceSampler& sampler = *_Container->GetSurfaceSampler();
  for (MekTessFace* face : faces)
    if (face->GetFaceOK() && !face->KnownFaceAttrib()) MeshFace(*face, sampler);
  if (ResetsArenasAfterUse() && !KeepsGridArena()) DropGrid(sampler);

  if (RegularizesAllFaces()) {
    for (MekTessFace* face : faces) {
      const MekRIXTransaction bracket = BracketFace(*face);
      RunOnFace(*face, [&] { Regularize(*face); });
    }
  }
  if (_Settings.GetTypeSortie() != kOutputIndexOnly)
    for (MekTessFace* face : faces) RunOnFace(*face, [&] { face->RenumPoint(); });
  if (MekTessInfo::IncrPropagate())
    for (MekTessFace* face : faces) RunOnFace(*face, [&] { face->CheckForMofidication(); });
}

MekTessDiagnostic MekTessOperator::ComputeLocal() {
  if (!_Container || !_BodySampler || !_Store) return MekTessDiagnosticFailed;
  CheckInputParams();
  DiscretizeVertices();
  DiscretizeEdges();

  const double halfSag = GetParameters().GetSag2DInForce() * 0.5;
  MekHTableOfPtrToInt refinedEdges;
  FaceByFaceMesher mesher(*_Container->GetSurfaceSampler(), *_Store);
  const std::vector<MekTessFace*> faces = FaceObjects();
  for (MekTessFace* face : faces | reverse) {
    bool isDelivered = false;
    RunOnFace(*face, [&] {
      ProcessNarrowRegionLocal(*face, refinedEdges, halfSag, _Settings.IsStepActive());
      face->RunDisc(GetParameters());
      if (!face->GetFaceOK()) return;
      mesher.MeshAndDeliver(*face);
      isDelivered = true;
    });
    DetachFromEdgesAndVertices(*face);
    // A face that failed before it was delivered stays, for the face getters to report.
    if (isDelivered) _Container->DeleteFace(*face);
  }
  return MekTessDiagnosticDone;
}
