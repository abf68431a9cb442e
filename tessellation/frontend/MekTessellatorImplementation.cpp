/*
 * Turns the results that a tessellation facade pushes into answers that callers can pull. A Get
 * call clears the result it is about to ask for, passes this object to the facade as the store,
 * and reads back what the Store callbacks left in the members. The iterators handed out point at
 * those members, so they belong to this object and a later request of the same kind overwrites
 * them.
 */
#include "tessellation/frontend/MekTessellatorImplementation.h"

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/planar/MekTessInFaceSurfacePoly.h"
#include "tessellation/sampling/curve/ScratchPointSets.h"

MekTessellatorImplementation::MekTessellatorImplementation(double sag, double step, double maxAngle, const char* caller,
                                                           MekSoftwareConfiguration* configuration)
    : _Facade(nullptr, MekTessSettings(sag, step, maxAngle), configuration, caller) {}

MekTessellatorImplementation::~MekTessellatorImplementation() {
  // Only needed when the last curve that came as point sets was delivered in the scratch set.
  if (!_HasUsedScratchSets) return;
  _MekTessPoints3D.Reset();
  _MekTessParams.Reset();
}

void MekTessellatorImplementation::SetAgregatingBodyForFaces(MekBody* body) {
  _AgregatingBody = body;
  _Facade.SetAgregatingBodyForIndividualFaces(body);
}

void MekTessellatorImplementation::CheckMembership(const MekCell* cell) const {
  // Without an aggregating body every cell passes, even null; with one, null is reported like a
  // foreign cell.
  if (_AgregatingBody && !(cell && _AgregatingBody->Contains(*cell))) MekRIXnull();
}

void MekTessellatorImplementation::AddEdge(MekEdge* edge) {
  CheckMembership(edge);
  _Facade.AddEdge(edge);
}

void MekTessellatorImplementation::AddFace(MekFace* face) {
  CheckMembership(face);
  _Facade.AddFace(face);
}

void MekTessellatorImplementation::SetPoly(MekTessInFaceSurfacePoly* polygon) { _Facade.SetPoly(polygon); }

void MekTessellatorImplementation::Get0D(MekVertex* vertex, MekMathPoint* point) {
  // Cleared first, or a vertex that delivers nothing would be answered with the previous vertex's
  // point.
  _VertexPoint.reset();
  _Facade.GetVertex(vertex, *this);
  if (_VertexPoint && point) *point = *_VertexPoint;
}

void MekTessellatorImplementation::Get1D(MekEdge* edge, MekTessEdgeIter** uses) {
  AskForCurveDataAsPointsFace();
  // StoreEdge may return without storing, and the caller must then not see the uses of the
  // previous edge. The pointer is read only after the request, because StoreEdge may switch it to
  // the other iterator.
  _EdgeUses->Initialize(nullptr);
  Request(edge);
  *uses = _EdgeUses;
}

void MekTessellatorImplementation::Get2D(MekFace* face, const FaceOutputs& outputs) {
  // Default iterators, so the caller gets non-null pointers even when no mesh is delivered.
  _Face = FaceIterators();
  _Facade.GetFace(face, *this);
  HandOut(outputs);
}

void MekTessellatorImplementation::Get2D(MekSurface* surface, const FaceOutputs& outputs) {
  _Face = FaceIterators();
  _Facade.GetFace(surface, *this);
  HandOut(outputs);
}

void MekTessellatorImplementation::Get2D(MekTessInFaceSurfacePoly* polygon, const FaceOutputs& outputs) {
  // An empty _Face stays empty here, which HandOut turns into null iterators.
  if (_Face) _Face = FaceIterators();
  _Facade.GetFace(polygon, *this);
  HandOut(outputs);
}

void MekTessellatorImplementation::HandOut(const FaceOutputs& outputs) {
  outputs.isPlanar = _IsPlanar;
  if (outputs.orientation) *outputs.orientation = _Orientation;
  *outputs.points = _Face ? &_Face->points : nullptr;
  *outputs.strips = _Face ? &_Face->strips : nullptr;
  *outputs.fans = _Face ? &_Face->fans : nullptr;
  *outputs.polygons = _Face ? &_Face->polygons : nullptr;
  *outputs.triangles = _Face ? &_Face->triangles : nullptr;
}

void MekTessellatorImplementation::StoreVertex(MekVertex*, const MekMathPoint* point, bool, MekFace*, int) {
  if (point) _VertexPoint = *point;
}

void MekTessellatorImplementation::StoreEdge(MekEdge*, bool, MekTessEdgeIter* uses) {
  if (!uses || !uses->GetTessEdge()) return;
  // The answer must be of the same kind as the delivered iterator, of which only the edge is kept.
  _EdgeUses = dynamic_cast<MekTessPolyEdgeIter*>(uses) ? &_PolyhedralEdgeUses : &_ExactEdgeUses;
  _EdgeUses->Initialize(uses->GetTessEdge());
}

void MekTessellatorImplementation::StoreCurve(MekCurve*, int count, MekMathSetOfPointsND* points,
                                              MekMathSetOfPointsND* parameters) {
  // The members not named here become null, so one form of the data is set at a time.
  _Polyline = {.count = count, .points = points, .parameters = parameters};
  _HasUsedScratchSets = points == &_MekTessPoints3D;
}

// The iterators that are passed end with the call, but they only point into the mesh, so copies of them live on.
void MekTessellatorImplementation::StoreFace(MekGeometry*, const MekTessFaceFlags& flags, int, MekTessPointIter* points,
                                             int, MekTessStripeIter* strips, int, MekTessFanIter* fans, int,
                                             MekTessPolyIter* polygons, int, MekTessTrianIter* triangles) {
  _Orientation = flags.orientation;
  _IsPlanar = flags.isPlanar;
  // The other four iterators are dereferenced untested, so they must come whenever the points do.
  if (points) _Face = FaceIterators{*points, *strips, *fans, *polygons, *triangles};
}
