/*
 * Links cells both ways and answers questions over those links. AddBoundary and the edge
 * constructors store the way down to the bounding cells and, through BoundBy, the way back up;
 * GetCellsAround climbs, and GetNeighbours goes down one step and climbs again. Boxes are gathered
 * downwards, from volume to faces, edges and vertices, with samples of the geometry where the
 * boundary does not suffice. An edge also keeps a record for each use by a face, from which its
 * geometry on that face is looked up.
 */
#include <algorithm>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/polyhedral/MekGeoPolyCurve.h"
#include "platform/polyhedral/MekGeoPolySurface.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "platform/topology/MekVolume.h"

namespace {

// The 32 steps give 31 points strictly inside the edge; its ends come from the vertices.
constexpr int kEdgeBoxSamples = 32;
// Steps along each parameter: 9 by 9 values, so 81 points, borders included.
constexpr int kFaceBoxSamples = 8;

void AppendOnce(std::vector<MekCell*>& cells, MekCell* cell) {
  if (std::ranges::find(cells, cell) == cells.end()) cells.push_back(cell);
}

MekMathBox BoxOfBoundaries(const MekCell& bounded) {
  MekMathBox box;
  for (const MekBoundary& boundary : bounded.GetBoundaries())
    for (const MekOrientedCell& use : boundary._Domain->GetCells()) box.AddInside(use._Cell->GetBoundingBox());
  return box;
}

// Vertex number 0 ends the walk; a vertex whose position cannot be read adds nothing.
void AddVertices(const MekIPolyCurve& polyline, MekMathBox& box) {
  MekMathPoint position;
  for (int vertex = polyline.GetFirstVertex(); vertex != 0; vertex = polyline.GetNextVertex(vertex))
    if (MekSucceeded(polyline.GetVertexPosition(vertex, position))) box.AddInside(position);
}

void AddVertices(const MekIPolySurface& surface, MekMathBox& box) {
  MekRef<MekIPolySurfaceVertexIterator> vertices;
  if (surface.GetVertexIterator(vertices) != S_OK) return;
  MekMathPoint position;
  for (vertices->Begin(); !vertices->End(); vertices->Next())
    if (MekSucceeded(surface.GetVertexPosition(vertices->Get(), position))) box.AddInside(position);
}

}  // namespace

void MekCell::AddBoundary(MekDomain& domain, MekLocation location) {
  _Boundaries.push_back({&domain, location});
  for (const MekOrientedCell& use : domain.GetCells()) BoundBy(*use._Cell);
}

// A closed edge calls this twice with one vertex, and a seam edge stands twice in its loop; each
// still leaves a single link.
void MekCell::BoundBy(MekCell& boundingCell) { AppendOnce(boundingCell._BoundedCells, this); }

// The recursion ends because a bounded cell has a higher dimension: it goes from a vertex to
// edges, then to faces, and stops there because volumes are passed over. A face therefore gets an
// empty list.
std::vector<MekCell*> MekCell::GetCellsAround(const MekBody* body) const {
  std::vector<MekCell*> around;
  for (MekCell* cell : _BoundedCells) {
    // A cell outside the body is dropped before the recursion, so nothing above it is reached by
    // this path.
    if (cell->IsATypeOf(MekVolumeType) || (body && !body->Contains(*cell))) continue;
    AppendOnce(around, cell);
    for (MekCell* face : cell->GetCellsAround(body)) AppendOnce(around, face);
  }
  return around;
}

// A cube's face gets four neighbours, one across each edge. A face that shares only a corner of
// the outer loop is left out, because the loop holds edges and not their vertices. A volume gets
// none, since climbing from its faces finds nothing.
std::vector<MekCell*> MekCell::GetNeighbours(const MekBody* body) const {
  std::vector<MekCell*> bounding;
  if (const auto* edge = MekCast<MekEdge>(this)) {
    bounding = {edge->GetStartVertex(), edge->GetEndVertex()};
  } else {
    for (const MekBoundary& boundary : _Boundaries)
      for (const MekOrientedCell& cell : boundary._Domain->GetCells()) bounding.push_back(cell._Cell);
  }
  std::vector<MekCell*> neighbours;
  for (const MekCell* boundingCell : bounding)
    for (MekCell* cell : boundingCell->GetCellsAround(body))
      if (cell != this && cell->GetDimension() == GetDimension()) AppendOnce(neighbours, cell);
  return neighbours;
}

// On a closed edge one vertex has two points on the curve, and the sense picks between them.
MekPointOnEdgeCurve* MekVertex::GetPointOnEdge(const MekEdge& edge, short sense) const {
  if (sense > 0) return edge.GetStartVertex() == this ? edge.GetStartPoint() : nullptr;
  return edge.GetEndVertex() == this ? edge.GetEndPoint() : nullptr;
}

MekMathBox MekVertex::GetBoundingBox() const {
  MekMathBox box;
  box.AddInside(_Point->GetMathPoint());
  return box;
}

// The orientation comes from the parameters: a start at 5 and an end at 2 give -1. The curve is
// taken from the start point alone and not compared with the end point's.
MekEdge::MekEdge(MekVertex& start, MekPointOnEdgeCurve& startPoint, MekVertex& end, MekPointOnEdgeCurve& endPoint)
    : _StartVertex(&start),
      _EndVertex(&end),
      _StartPoint(&startPoint),
      _EndPoint(&endPoint),
      _Geometry(startPoint.GetCurve()),
      _Orientation(endPoint.GetParam() < startPoint.GetParam() ? -1 : 1) {
  BoundBy(start);
  BoundBy(end);
}

MekEdge::MekEdge(MekVertex& start, MekVertex& end, MekGeoPolyCurve& polyline, short orientation)
    : _StartVertex(&start), _EndVertex(&end), _Geometry(&polyline), _Orientation(orientation) {
  BoundBy(start);
  BoundBy(end);
}

MekMathVector MekEdge::EvalTangent(const MekCrvParam& param) const {
  return GetCurve() ? _Orientation * GetCurve()->EvalFirstDeriv(param) : MekMathVector();
}

void MekEdge::AddUse(const MekFace& face, short side, MekGeometry& geometry) {
  _Uses.push_back({&face, side, &geometry});
  // A polyline on a surface is no MekPCurve and is only recorded. The HasComponent test keeps a
  // p-curve from being added to the curve twice.
  MekPCurve* pcurve = MekCast<MekPCurve>(&geometry);
  if (pcurve && GetCurve() && !GetCurve()->HasComponent(pcurve)) GetCurve()->AddComponent(*pcurve);
}

MekGeometry* MekEdge::GetGeometryOnFace(const MekFace& face, short side) const {
  for (const Use& use : _Uses)
    if (use._Face == &face && use._Side == side) return use._Geometry;
  return nullptr;
}

short MekEdge::GetSideInFace(const MekFace& face) const {
  for (const Use& use : _Uses)
    if (use._Face == &face) return use._Side;
  return 0;
}

MekMathBox MekEdge::GetBoundingBox() const {
  MekMathBox box = _StartVertex->GetBoundingBox();
  box.AddInside(_EndVertex->GetBoundingBox());
  if (const auto* polyline = MekCast<MekGeoPolyCurve>(_Geometry)) {
    if (polyline->GetPolyCurve()) AddVertices(*polyline->GetPolyCurve(), box);
  } else if (!GetCurve()->GetReferenceCurve()->IsATypeOf(MekLineType)) {
    // Reached only for a curve that is no line: the two ends already span a straight edge.
    const MekCrvLimits limits(_StartPoint->GetParam(), _EndPoint->GetParam());
    for (int sample = 1; sample < kEdgeBoxSamples; ++sample)
      box.AddInside(GetCurve()->EvalPoint(limits.GetParamAt(double(sample) / kEdgeBoxSamples)));
  }
  return box;
}

MekFace::MekFace(MekSurface& surface, short orientation, const MekSurLimits& limits)
    : _Geometry(&surface), _Surface(&surface), _Orientation(orientation) {
  double uLow, vLow, uHigh, vHigh;
  limits.GetExtremities(uLow, vLow, uHigh, vHigh);
  // The four numbers are put back with this surface's own parameter reference, so the one in the
  // caller's limits is not kept.
  _Limits = MekSurLimits(uLow, vLow, uHigh, vHigh, surface.GetParamReference());
}

MekFace::MekFace(MekGeoPolySurface& mesh, short orientation) : _Geometry(&mesh), _Orientation(orientation) {}

std::optional<short> MekFace::GetOrientationInBody(const MekBody& body) const {
  const short inShell = body.GetOrientationOf(*this);
  if (inShell == 0) return std::nullopt;
  return static_cast<short>(-inShell);
}

std::vector<MekVertex*> MekFace::GetVertices() const {
  std::vector<MekVertex*> vertices;
  const auto add = [&vertices](MekVertex* vertex) {
    if (vertex && std::find(vertices.begin(), vertices.end(), vertex) == vertices.end()) vertices.push_back(vertex);
  };
  for (const auto& [domain, location] : GetBoundaries()) {
    for (const auto& [cell, sense] : domain->GetCells()) {
      if (auto* vertex = MekCast<MekVertex>(cell)) {
        add(vertex);
      } else if (const auto* edge = MekCast<MekEdge>(cell)) {
        // An edge from A to B used with sense -1 adds B, then A, so the list follows the loop.
        add(sense > 0 ? edge->GetStartVertex() : edge->GetEndVertex());
        add(sense > 0 ? edge->GetEndVertex() : edge->GetStartVertex());
      }
    }
  }
  return vertices;
}

// A face on a ruled surface reaches no farther than its edges.
MekMathBox MekFace::GetBoundingBox() const {
  MekMathBox box = BoxOfBoundaries(*this);
  if (const auto* mesh = MekCast<MekGeoPolySurface>(_Geometry)) {
    if (mesh->GetPolyMesh()) AddVertices(*mesh->GetPolyMesh(), box);
  } else if (_Surface->GetStraightIsoLines() == 0) {
    for (int row = 0; row <= kFaceBoxSamples; ++row)
      for (int column = 0; column <= kFaceBoxSamples; ++column)
        box.AddInside(
            _Surface->EvalPoint(_Limits.GetParamAt(double(column) / kFaceBoxSamples, double(row) / kFaceBoxSamples)));
  }
  return box;
}

MekMathBox MekVolume::GetBoundingBox() const { return BoxOfBoundaries(*this); }
