/*
 * Reads the modeller's topology directly: a query casts its opaque handle back to the cell and
 * asks that cell. The id queries share TagOf, which holds their null test. The walks over loops,
 * edges and vertices append to the caller's collections without emptying them first, so results of
 * several calls accumulate.
 */
#include "tessellation/views/MekRIXUVTopoRIXImpl.h"

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

// The handles are the cells themselves. The walks copy the modeller's own order: a face's domains as it bounds itself
// by them, a loop's cells as the loop holds them.

namespace {

// These casts check nothing at run time, so a handle must be of the kind its helper returns; null
// stays null.
MekFace* FaceOf(MekUVFaceHandle face) { return static_cast<MekFace*>(face); }
MekDomain* LoopOf(MekUVLoopHandle loop) { return static_cast<MekDomain*>(loop); }
MekEdge* EdgeOf(MekUVEdgeHandle edge) { return static_cast<MekEdge*>(edge); }

// Handle and object are the same cell: the first is tested for null, the second is read. On
// failure id keeps its value.
MekStatus TagOf(const void* handle, const MekIRIXObject* object, unsigned& id) {
  if (!handle) return E_FAIL;
  id = static_cast<unsigned>(object->GetPersistentTag());
  return S_OK;
}

}  // namespace

MekStatus MekRIXUVTopoRIXImpl::GetFaceId(MekUVFaceHandle face, unsigned& id) const {
  return TagOf(face, FaceOf(face), id);
}

MekStatus MekRIXUVTopoRIXImpl::GetLoopId(MekUVLoopHandle loop, unsigned& id) const {
  return TagOf(loop, LoopOf(loop), id);
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const {
  return TagOf(edge, EdgeOf(edge), id);
}

MekStatus MekRIXUVTopoRIXImpl::GetVertexId(MekUVVertexHandle vertex, unsigned& id) const {
  return TagOf(vertex, static_cast<MekVertex*>(vertex), id);
}

MekStatus MekRIXUVTopoRIXImpl::GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                                              MekRawCollint& orientations) const {
  if (!face) return E_FAIL;
  for (const auto [domain, location] : FaceOf(face)->GetBoundaries()) {
    // A null domain ends the walk but keeps what was appended: if the third is null, two loops
    // remain, each paired with its location.
    if (!domain) return E_FAIL;
    loops.Append(domain);
    orientations.Append(location);
  }
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                                              MekRawCollint& orientations) const {
  if (!loop) return E_FAIL;
  // Null cells and cells of another dimension are passed over, so a loop without edges gives S_OK
  // and appends nothing.
  for (const auto [cell, orientation] : LoopOf(loop)->GetCells())
    if (cell && cell->GetDimension() == 1) {
      edges.Append(cell);
      orientations.Append(orientation);
    }
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const {
  if (!loop) return E_FAIL;
  // Takes the vertices that the loop holds as cells of its own; the end vertices of its edges are
  // not gathered.
  for (const auto [cell, orientation] : LoopOf(loop)->GetCells())
    if (cell && cell->GetDimension() == 0) vertices.Append(cell);
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start,
                                           MekUVVertexHandle& end) const {
  if (!edge) return E_FAIL;
  start = EdgeOf(edge)->GetStartVertex();
  end = EdgeOf(edge)->GetEndVertex();
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const {
  // A null face and a face without limits both end in E_FAIL, with the box untouched.
  const MekSurLimits* limits = face ? FaceOf(face)->GetLimits() : nullptr;
  if (!limits) return E_FAIL;
  limits->GetExtremities(box[0], box[1], box[2], box[3]);
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::GetOrientationWrtSurface(MekUVFaceHandle face, short& orientation) const {
  if (!face) return E_FAIL;
  orientation = FaceOf(face)->GetOrientation();
  return S_OK;
}

MekStatus MekRIXUVTopoRIXImpl::GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const {
  if (edge) orientation = EdgeOf(edge)->GetOrientation();
  return S_OK;
}

MekEdge* MekRIXUVTopoRIXImpl::GetMekEdge(MekUVEdgeHandle edge) const { return EdgeOf(edge); }
