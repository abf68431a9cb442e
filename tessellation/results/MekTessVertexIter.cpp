/*
 * Walks the places where a vertex lies: its points in the face meshes, or its points on edge
 * curves when the mode asks for them or no mesh holds it. Initialize settles the mode, and Reset
 * then sets _Point or _Poec, never both. GoToNext moves the one in use, and the getters read it.
 */
#include "tessellation/results/MekTessVertexIter.h"

#include "platform/system/MekReports.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessVertex.h"
#include "tessellation/results/PointSequences.h"

namespace {

const MekTessFace* FaceOf(const MekTessPoint* point) { return point && point->GetBarre() ? point->GetFace() : nullptr; }

MekPointOnEdgeCurve* PoecAfter(const MekTessVertex& vertex, const MekPointOnEdgeCurve* previous) {
  const MekPoint* point = vertex.GetVertex() ? vertex.GetVertex()->GetPoint() : nullptr;
  return point ? point->GetNextPointOnEdgeCurve(previous) : nullptr;
}

}  // namespace

void MekTessVertexIter::Initialize(MekTessVertex* vertex, int mode) {
  _Vertex = vertex;
  _Mode = vertex ? mode : kNotInitialized;
  if (_Mode == kOnFaces && !vertex->GetPointFace()) _Mode = kOnEdgeCurves;
  _FaceCount = _Mode == kOnFaces ? vertex->GetPointFace()->RingSize() : 0;
  Reset();
}

void MekTessVertexIter::Reset() {
  _Point = _Mode == kOnFaces ? _Vertex->GetPointFace() : nullptr;
  _FacesLeft = _FaceCount;
  _Poec = _Mode == kOnEdgeCurves ? PoecAfter(*_Vertex, nullptr) : nullptr;
}

void MekTessVertexIter::GoToNext() {
  // The points form a ring, so the count and not a null link stops the walk.
  if (_Point) _Point = --_FacesLeft > 0 ? _Point->GetPtsFaceNext() : nullptr;
  if (_Poec) _Poec = PoecAfter(*_Vertex, _Poec);
}

MekFace* MekTessVertexIter::GetFace() const {
  const MekTessFace* face = FaceOf(_Point);
  return face ? face->GetInFace() : nullptr;
}

void MekTessVertexIter::GetVertexNuPts(int& number) const {
  number = _Point ? DeliveredNumber(_Point, FaceOf(_Point)) : 0;
}

// Writes GetNbFace numbers, starting from the vertex's first point whatever the current position.
void MekTessVertexIter::GetVertexAllNuPts(int* numbers) const {
  if (_Mode != kOnFaces) return;
  for (const MekTessPoint* point : _Vertex->GetPointFace()->Ring()) *numbers++ = DeliveredNumber(point, FaceOf(point));
}

const double* MekTessVertexIter::GetVertexXyz() const {
  // One buffer serves all iterators that use this method, so a later call that copies a position
  // overwrites it.
  static double position[3];
  return GetPosition(position);
}

const double* MekTessVertexIter::GetPosition(double* storage) const {
  if (_Point) return _Point->GetXyz();
  const MekMathPoint* position = _Poec ? &_Poec->GetMathPoint() : nullptr;
  // This mode sets neither _Point nor _Poec, so the iterator reads as exhausted from the start
  // while its position can still be asked for.
  if (_Mode == kPositionOnly) {
    position = _Vertex->GetSpacePoint();
    if (!position) MekRIXnull();
  }
  if (!position) return nullptr;
  position->GetCoord(storage);
  return storage;
}
