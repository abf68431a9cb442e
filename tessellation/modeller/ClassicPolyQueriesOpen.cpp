// The polyhedral queries of the classic modeller-side tessellator, and the completion of working data from the caches
// that they use, are not built yet: each answers E_NOTIMPL with empty outputs. This file goes when they are built.

#include "tessellation/modeller/MekRIXTessellator.h"

MekStatus MekRIXTessellator::GetPolySurface(MekFace& /*face*/, MekIPolySurface*& surface,
                                            MekListPtrMekIPolySurfaceVertexLine* /*lines*/,
                                            MekListPtrMekIPolySurfaceVertex* /*vertices*/, short* /*orientation*/,
                                            int /*alone*/) {
  surface = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolySurface(MekFace& /*face*/, MekIPolySurface*& surface,
                                            MekMapOfEdgeToPolySurfaceVertexLine* /*lines*/,
                                            MekMapOfVertexToPolySurfaceVertex* /*vertices*/, short* /*orientation*/,
                                            int /*alone*/) {
  surface = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolySurface(MekFace& /*face*/, MekIPolySurface*& surface, short* /*orientation*/,
                                            int /*alone*/) {
  surface = nullptr;
  return E_NOTIMPL;
}
unsigned MekRIXTessellator::GetPolySurfaceIsoVertexLines(MekFace& /*face*/, MekIPolySurface& /*surface*/,
                                                         MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  return static_cast<unsigned>(E_FAIL);
}
MekStatus MekRIXTessellator::GetFaceVsMeshOrientation(MekFace& /*face*/, int& orientation) {
  orientation = 1;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetMeshVsTessCacheOrientation(MekFace& /*face*/, int& orientation) {
  orientation = 0;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& /*edge*/, MekIPolyCurve*& curve,
                                          MekListPtrMekIPolyCurveVertex* /*vertices*/, short* /*orientation*/,
                                          int /*alone*/) {
  curve = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& /*edge*/, MekIPolyCurve*& curve,
                                          MekMapOfVertexToPolyCurveVertex* /*vertices*/, short* /*orientation*/,
                                          int /*alone*/) {
  curve = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolyCurve(MekEdge& /*edge*/, MekIPolyCurve*& curve, short* /*orientation*/,
                                          int /*alone*/) {
  curve = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolyPoint(MekVertex& /*vertex*/, MekIPolyPoint*& point) {
  point = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetPolyBuffers(MekFace& /*face*/, const MekMathPolyBuffers*& buffers,
                                            short& /*orientation*/, int /*alone*/) {
  buffers = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetEdgePolyBuffers(MekEdge& /*edge*/, const MekMathPolyBuffers*& buffers,
                                                short& /*orientation*/, int /*alone*/) {
  buffers = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetVertexCoordinates(MekVertex& /*vertex*/, float*& xyz) {
  xyz = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetVertexCoordinates(MekVertex& /*vertex*/, double*& xyz) {
  xyz = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::FillVertexToPolyPointMap(MekFace* /*face*/, MekIPolySurface* /*surface*/,
                                                      MekMapOfVertexToPolySurfaceVertex* /*map*/) {
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::FillEdgeToPolyLineMap(MekFace* /*face*/, MekIPolySurface* /*surface*/,
                                                   MekMapOfEdgeToPolySurfaceVertexLine* /*map*/) {
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::ComputeFaceWTData(MekFace& /*face*/, MekFaceWTData*& faceData, int /*alone*/) {
  faceData = nullptr;
  return E_NOTIMPL;
}
MekStatus MekRIXTessellator::GetEdgeWTData(MekEdge& /*edge*/, MekEdgeWTData*& edgeData, short* status, int /*alone*/) {
  edgeData = nullptr;
  if (status) *status = 0;
  return E_NOTIMPL;
}
