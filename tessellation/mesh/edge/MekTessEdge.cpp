/*
 * Ties a topological edge to the polyline sampled along its curve and to the meshes of the faces
 * that meet there. AddContourEdge fills up to two face uses, numbered 1 and 2, with 0 standing for
 * none, and the twin and point queries then read them. ReInit frees both uses, so they have to be
 * added again before those queries find anything. Points along a face are looked up through its
 * contour, while points on a surface are looked up through the index of its pcurve.
 */
#include "tessellation/mesh/edge/MekTessEdge.h"

#include <cmath>
#include <span>
#include <vector>

#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/contour/MekTessContour.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/face/MekTessFaceForPoly.h"
#include "tessellation/mesh/EdgeContourPoints.h"
#include "tessellation/mesh/MekTessBarre.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/sampling/MekTessSamplerData.h"
#include "tessellation/sampling/curve/MekTessCurveSampler.h"
#include "tessellation/sampling/surface/MekTessPointOnSurface.h"

using namespace MekTessTypes;

namespace {

// The two ends choose the axis: 0 when they agree in the first parameter, otherwise 1. Each point
// is then compared with the first one, not with its neighbour, so small steps cannot add up to a
// drift. From (0.2, 0) to (0.2, 1) the axis is 0, and a point at (0.3, 0.5) between them gives
// false.
bool StaysOnOneIsoLine(const MekTessPointOnSurface& first, const MekTessPointOnSurface& last) {
  const auto keeps = [&first](const MekTessPointOnSurface& point, int axis) {
    return std::abs(point.GetParam(axis) - first.GetParam(axis)) <= MekTessInfo::GetMekTolerance().GetResolution();
  };
  const int axis = keeps(last, 0) ? 0 : 1;
  for (const MekTessPointOnSurface* point = &first; point; point = point->GetNext())
    if (!keeps(*point, axis)) return false;
  return true;
}

// Empty when the edge, the face or its input face is missing, or when the geometry on that face is
// of another kind. The span owns nothing, so use it before the geometry changes.
std::span<const int> PolyhedralVertices(const MekEdge* edge, const MekTessFace* face) {
  const MekFace* const inFace = face ? face->GetInFace() : nullptr;
  if (!edge || !inFace) return {};
  const auto* line = MekCast<MekGeoPolyCurveOnSurface>(edge->GetGeometryOnFace(*inFace, edge->GetSideInFace(*inFace)));
  return line ? line->GetMeshVertices() : std::span<const int>();
}

}  // namespace

MekTessEdge::MekTessEdge(MekEdge* edge, bool isInput, MekTessVertex* startVertex, MekTessVertex* endVertex,
                         MekEdgeCurve* edgeCurve, const MekCrvParam& start, const MekCrvParam& end,
                         MekTessCurveSampler* sampler, MekTessContainer* container, MekSurface* surface)
    : MekTessEdgeCurve(edgeCurve, start, end, sampler),
      _Edge(edge),
      _StartVertex(startVertex),
      _EndVertex(endVertex),
      _IsInput(isInput) {
  if (edge) InitializeCriterion(container, surface);
}

const char* MekTessEdge::GetId() const { return _Edge ? Describe(*_Edge) : " "; }

unsigned int MekTessEdge::GetTag() const { return _Edge ? _Edge->GetPersistentTag() : 0; }

// --- Face uses ---

int MekTessEdge::AddContourEdge(MekTessFace* face, MekTessContour* contour, MekPCurve* pcurve, unsigned char sense,
                                bool& sameFace) {
  // A use is free when it has no contour, whatever its face says. A third call finds none free,
  // returns 0 and stores nothing. The flag sameFace is set when the second use falls on the face
  // of the first, as on the seam of a closed surface.
  const int use = !_Uses[0].contour ? 1 : !_Uses[1].contour ? 2 : 0;
  sameFace = use == 2 && _Uses[0].face == face;
  SetContourEdge(use, face, contour, pcurve, sense);
  return use;
}

void MekTessEdge::SetContourEdge(int use, MekTessFace* face, MekTessContour* contour, MekPCurve* pcurve,
                                 unsigned char sense) {
  // Other numbers are ignored, and AddContourEdge relies on this when it passes 0.
  if (use == 1 || use == 2) _Uses[use - 1] = {face, contour, pcurve, sense};
}

MekTessContour* MekTessEdge::GetContourEdgeTwin(int use) const {
  const MekTessContour* const contour = GetContourEdge(use);
  if (!contour || contour->GetType() != ContourEdgeSegment) return nullptr;
  const MekTessBarre* const bar = contour->GetBarre();
  if (!bar || !bar->GetBarreJum()) {
    MekRIXnull();
    return nullptr;
  }
  // A contour that is its own twin would lead a caller who crosses the edge back to the same side,
  // so this stops the work instead of returning null.
  if (bar->TwinContour() == contour) ThrowInternalError();
  return bar->TwinContour();
}

// --- The polyline ---

void MekTessEdge::GetExtremities(MekTessPointOnCurve*& first, MekTessPointOnCurve*& last, MekTessContainer* container,
                                 MekMathPoint*, MekMathPoint*) {
  // The two unnamed points are ignored, and the positions of the vertices are passed on instead,
  // so edges that share a vertex hand over the same position. In Wysiwyg mode no positions are
  // passed. When a vertex or the sampler is missing, first and last keep the values they came
  // with.
  if (!container || !_Edge) return MekRIXnull();
  if (!_StartVertex || !_EndVertex || !_CurveSampler) return;
  if (_CurveSampler->GetSamplingData()->Wysiwyg()) return MekTessCurve::GetExtremities(first, last, container);
  MekTessCurve::GetExtremities(first, last, container, _StartVertex->GetSpacePoint(), _EndVertex->GetSpacePoint());
}

void MekTessEdge::ReInit(bool keep) {
  MekTessEdgeCurve::ReInit(keep);
  // Clearing the contour is what makes a use free for AddContourEdge. The pcurve and the sense
  // stay until the next use overwrites them.
  for (MekTessEdgeUse& use : _Uses) {
    use.face = nullptr;
    use.contour = nullptr;
  }
}

MekTessPointOnSurface* MekTessEdge::FindPointOnSurface(const MekTessPointOnCurve* point,
                                                       const MekPCurve* pcurve) const {
  // The position of a pcurve in the edge's list is also the index of its points on the surface, so
  // the two orders must stay in step. A pcurve that is not in the list gives null.
  for (int index = 0; index < GetCountPCurves(); ++index) {
    if (GetPCurves()[index]->GetPCurve() != pcurve) continue;
    if (!point) MekRIXnull();
    return PointOnSurfaceOf(point, index);
  }
  return nullptr;
}

MekTessPointOnSurface* MekTessEdge::GetFirstPointOnSurface(const MekPCurve* pcurve) const {
  return FindPointOnSurface(_FirstPoint, pcurve);
}

MekTessPointOnSurface* MekTessEdge::GetLastPointOnSurface(const MekPCurve* pcurve) const {
  return FindPointOnSurface(_LastPoint, pcurve);
}

bool MekTessEdge::AllPCurvesIsopars() const {
  for (int index = 0; index < GetCountPCurves(); ++index) {
    const MekTessPointOnSurface* const first = PointOnSurfaceOf(_FirstPoint, index);
    const MekTessPointOnSurface* const last = PointOnSurfaceOf(_LastPoint, index);
    // A pcurve that lacks either end point is passed over and does not count against the edge, so
    // an edge without pcurves gives true.
    if (first && last && !StaysOnOneIsoLine(*first, *last)) return false;
  }
  return true;
}

// The parameter goes through ParamAt before the curve is evaluated. Without a curve the result is
// 0.0, the same as for an exact fit.
double MekTessEdge::DistanceToCurveAt(const MekMathPoint& position, double parameter) const {
  if (GetEdgeCurve()) return position.DistanceTo(GetEdgeCurve()->EvalPoint(ParamAt(parameter)));
  MekRIXnull();
  return 0.0;
}

double MekTessEdge::GetDistanceWToXYZ(const MekTessPoint& point) const {
  return DistanceToCurveAt(MekMathPoint(point.GetXyz()), point.GetW());
}

double MekTessEdge::GetDistanceWToXYZ(const MekTessPointOnCurve& point) const {
  return DistanceToCurveAt(*point.GetSpacePoint(), point.GetParameter());
}

// --- The edge in the mesh of a face ---

std::vector<MekTessPoint*> MekTessEdge::GetListOfTessPoints(const MekTessFace* face, bool withExtras) const {
  // When both uses belong to the same face, the first one is taken.
  const int use = face == _Uses[0].face ? 1 : face == _Uses[1].face ? 2 : 0;
  std::vector<MekTessPoint*> points;
  for (const EdgeContourPoint& entry : PointsAlongEdgeContour(GetContourEdge(use))) {
    const bool isExtra = IsPointIndexMarkedAsExtra(entry.index);
    // The first point is a vertex: it cannot be extra, and is listed whatever the marks say.
    if (isExtra && entry.index == 1) MekRIXnull();
    // Marks are positions counted from 1 with the extra points included, so the test uses the
    // entry's own index and not the length of the list. With five entries and mark 3, the points
    // 1, 2, 4 and 5 remain.
    if (withExtras || !isExtra || entry.index == 1) points.push_back(entry.point);
  }
  return points;
}

int MekTessEdge::GetNumberOfPolyPoints(const MekTessFace* face) const {
  return static_cast<int>(PolyhedralVertices(_Edge, face).size());
}

std::vector<int> MekTessEdge::GetPolyPoints(const MekTessFace* face) const {
  const auto* polyhedral = dynamic_cast<const MekTessFaceForPoly*>(face);
  const MekMapOfIntToInt* const renumbered = polyhedral ? polyhedral->GetMyMap() : nullptr;
  std::vector<int> numbers;
  for (const int vertex : PolyhedralVertices(_Edge, face)) {
    // A vertex that the face's map does not hold keeps its own number, so the list is as long as
    // GetNumberOfPolyPoints says. With a map from 7 to 2 only, the vertices 4, 7, 9 become 4, 2,
    // 9.
    const int* const number = renumbered ? renumbered->Locate(vertex) : nullptr;
    numbers.push_back(number ? *number : vertex);
  }
  return numbers;
}
