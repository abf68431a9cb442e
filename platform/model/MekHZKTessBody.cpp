/*
 * Gives the answers of a body that serves nothing, so that a derived body overrides just the
 * operations it supports. The methods here that return a status pass their output pointer to one
 * helper, which clears it and supplies the status. The iso-line count and the two parameter
 * getters have no such status to give, so they answer with an empty result or a shared default
 * object.
 */
#include "platform/model/MekHZKTessBody.h"

namespace {

// Object is deduced from the pointer that is passed, so one template fits every interface type. It
// handles the pointer alone and works with types that are only declared.
template <class Object>
MekStatus NotServed(Object*& out) {
  out = nullptr;
  return E_NOTIMPL;
}

}  // namespace

MekStatus MekHZKTessBody::GetTessellateID(MekCell*, MekRIXTessellateID*& id) { return NotServed(id); }
MekStatus MekHZKTessBody::GetPolySurface(MekFace*, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine*,
                                         MekMapOfVertexToPolySurfaceVertex*, short*) {
  return NotServed(surface);
}
MekStatus MekHZKTessBody::GetPolySurface(MekFace*, MekIPolySurface*& surface, short*) { return NotServed(surface); }
MekStatus MekHZKTessBody::GetPolySurfaceLocal(MekFace*, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine*,
                                              MekMapOfVertexToPolySurfaceVertex*, short*) {
  return NotServed(surface);
}
// The result is a count, so the answer is 0 and a null array, which reads as a face without iso
// lines and leaves the caller nothing to free.
unsigned MekHZKTessBody::GetPolySurfaceIsoVertexLines(MekFace*, MekIPolySurface&, MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  return 0;
}
MekStatus MekHZKTessBody::GetPolyCurve(MekEdge*, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex*, short*) {
  return NotServed(curve);
}
MekStatus MekHZKTessBody::GetPolyCurve(MekEdge*, MekIPolyCurve*& curve, short*) { return NotServed(curve); }
MekStatus MekHZKTessBody::GetPolyCurveLocal(MekEdge*, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex*, short*) {
  return NotServed(curve);
}
MekStatus MekHZKTessBody::GetPolyPoint(MekVertex*, MekIPolyPoint*& point) { return NotServed(point); }
// Only the pointer is written: the orientation keeps whatever value the caller had in it.
MekStatus MekHZKTessBody::GetPolyBuffers(MekFace*, MekMathPolyBuffers*& buffers, short&, int) {
  return NotServed(buffers);
}
MekStatus MekHZKTessBody::GetEdgePolyBuffers(MekEdge*, MekMathPolyBuffers*& buffers, short&, int) {
  return NotServed(buffers);
}
MekStatus MekHZKTessBody::GetRefCountedTessellateID(MekCell*, MekRIXTessellateID*& id) { return NotServed(id); }
MekStatus MekHZKTessBody::GetPolySurfaceVertexLine(MekFace*, MekEdge*, MekIPolySurface&,
                                                   MekIPolySurfaceVertexLine*& line) {
  return NotServed(line);
}
MekStatus MekHZKTessBody::GetPolySurfaceVertex(MekFace*, MekVertex*, MekIPolySurface&, MekIPolySurfaceVertex*& point) {
  return NotServed(point);
}
MekStatus MekHZKTessBody::GetPolyCurve(MekFace*, MekEdge*, MekIPolySurfaceVertexLine*& line) { return NotServed(line); }
MekStatus MekHZKTessBody::GetPolyPoint(MekFace*, MekVertex*, MekIPolySurfaceVertex*& point) { return NotServed(point); }

// The returned reference must outlive the call, so it names a static object, built at the first
// call and then shared by every body that keeps this answer.
const MekTessParam& MekHZKTessBody::GetTessParam() const {
  static const MekTessParam kNone;
  return kNone;
}

const MekTessParamToken& MekHZKTessBody::GetTessToken() const {
  static const MekTessParamToken kCleared;
  return kCleared;
}
