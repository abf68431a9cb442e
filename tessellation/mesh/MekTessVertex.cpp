// A vertex normally takes the position of its modeller point. Where two of its edges leave it almost side by side, the
// gap between that position and the edges' curves could make their first short segments cross on a planar face, so a
// run with a step takes the position from an edge curve that lies on a plane.

#include "tessellation/mesh/MekTessVertex.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/curves/MekPCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolyCurveOnSurface.h"
#include "platform/polyhedral/MekGeoPolyPoint.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/core/MekTessParameters.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/results/MekTessVertexIter.h"
#include "tessellation/sampling/MekTessBodySampler.h"
#include "tessellation/store/MekTessStore.h"

namespace {

constexpr double kNarrowAngle = 0.05;

bool LiesOnPlane(const MekCurve* curve) {
  const MekPCurve* pcurve = MekCast<MekPCurve>(curve);
  return pcurve && pcurve->GetSurface()->IsATypeOf(MekPlaneType);
}

// The last of the gathered points whose edge curve lies on a plane, or null.
const MekPoint* FindPointOnPlanarEdge(const MekPoint& point) {
  const MekPoint* found = nullptr;
  for (const MekPoint* gathered : point.GetGatheredPoints()) {
    const MekPointOnEdgeCurve* onCurve = MekCast<MekPointOnEdgeCurve>(gathered);
    if (onCurve && std::ranges::any_of(onCurve->GetCurve()->GetComponents(), LiesOnPlane)) found = onCurve;
  }
  return found;
}

// The directions in which the edges of the body leave the vertex.
std::vector<MekMathVector> OutgoingTangents(const MekVertex& vertex, const MekBody& body) {
  std::vector<MekMathVector> tangents;
  for (const MekCell* cell : vertex.GetCellsAround(&body)) {
    const MekEdge* edge = MekCast<MekEdge>(cell);
    if (!edge) continue;
    const short sense = edge->GetEndVertex() == &vertex ? -1 : 1;
    if (const MekPointOnEdgeCurve* point = vertex.GetPointOnEdge(*edge, sense))
      tangents.push_back(sense * edge->EvalTangent(point->GetParam()));
  }
  return tangents;
}

// Whether the vertex lies at the end of the edge's polyline or at its start; no answer for a vertex of another edge.
std::optional<bool> IsAtEndOfPolyline(const MekVertex* vertex, const MekEdge& edge) {
  if (vertex == edge.GetStartVertex()) return edge.GetOrientation() < 0;
  if (vertex == edge.GetEndVertex()) return edge.GetOrientation() > 0;
  return std::nullopt;
}

}  // namespace

MekTessVertex::MekTessVertex(MekTessContainer* container, MekVertex* vertex, bool isInput,
                             MekTessOperator* tessOperator)
    : MekTessObject(container, vertex, tessOperator), _IsInput(isInput) {}

MekVertex* MekTessVertex::GetVertex() const { return static_cast<MekVertex*>(_Geometry); }

void MekTessVertex::Run(const MekTessParameters& parameters, const MekTessToleranceSet&, MekTessBodySampler& sampler,
                        MekBody* body) {
  const MekPoint* point = _Geometry ? GetVertex()->GetPoint() : nullptr;
  if (!point) return;
  if (parameters.IsStepActive() && MekTessInfo::LocalTessellation() == kLocalOff) {
    const MekPoint* onPlanarEdge = FindPointOnPlanarEdge(*point);
    if (onPlanarEdge && DetectPossibleNarrowSituation(body)) point = onPlanarEdge;
  }
  _SpacePoint = sampler.CreatePoint(point->GetMathPoint());
}

bool MekTessVertex::DetectPossibleNarrowSituation(MekBody* body) const {
  if (!body || !_Geometry) return false;
  const std::vector<MekMathVector> tangents = OutgoingTangents(*GetVertex(), *body);
  if (tangents.size() < 2) return false;
  const MekMathVector* previous = &tangents.back();
  for (const MekMathVector& tangent : tangents) {
    if (previous->GetAngleTo(tangent) < kNarrowAngle) return true;
    previous = &tangent;
  }
  return false;
}

void MekTessVertex::GetResult(MekTessStore& store) {
  const auto storePoint = [&](MekFace* face, int number) {
    if (_SpacePoint) store.StoreVertex(GetVertex(), _SpacePoint, _IsInput, face, number);
  };
  const MekTessConstant::VertexOutputFormat format = store.HowShouldIOutputVertexData();
  if (format == MekTessConstant::kVertexPoints) return storePoint(nullptr, 0);

  const bool onFaces = format != MekTessConstant::kVertexOnEdgeCurves;
  MekTessVertexIter iterator;
  iterator.Initialize(this, onFaces ? MekTessVertexIter::kOnFaces : MekTessVertexIter::kOnEdgeCurves);
  if (onFaces) {
    MekFace* face = iterator.GetFace();
    const bool asPoint = face ? _IsInFace && _SpacePoint : format == MekTessConstant::kVertexOnFacesOrPoint;
    if (asPoint) return storePoint(face, _PointFace ? _PointFace->GetNumero() - 1 : 0);
  }
  store.StoreVertex(GetVertex(), _IsInput, &iterator);
}

void MekTessVertex::GetResultForPoly(MekTessStore& store, MekEdge* edge) {
  if (!_Geometry) return;
  MekMathPoint position;
  if (edge) {
    const MekGeoPolyCurve* polyline = MekCast<MekGeoPolyCurve>(edge->GetGeometry());
    const std::optional<bool> atEnd = IsAtEndOfPolyline(GetVertex(), *edge);
    if (!polyline || !atEnd || MekFailed(polyline->GetEndPosition(*atEnd, position))) return;
  } else {
    const MekGeoPolyPoint* point = MekCast<MekGeoPolyPoint>(GetVertex()->GetPoint());
    if (!point) return;
    position = point->GetMathPoint();
  }
  store.StoreVertex(GetVertex(), &position, true, nullptr, 0);
}

void MekTessVertex::GetResultForPoly(MekTessStore& store, MekFace* face, MekEdge* edge) {
  if (!_Geometry || !face || !edge) return;
  const auto* polyline = MekCast<MekGeoPolyCurveOnSurface>(edge->GetGeometryOnFace(*face, edge->GetSideInFace(*face)));
  const std::optional<bool> atEnd = IsAtEndOfPolyline(GetVertex(), *edge);
  MekMathPoint position;
  int number = 0;
  if (!polyline || !atEnd || MekFailed(polyline->GetEndVertex(*atEnd, number, position))) return;
  store.StoreVertex(GetVertex(), &position, true, nullptr, number);
}
