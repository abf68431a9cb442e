/*
 * Answers the topology's questions by casting each handle back to the cell behind it and asking
 * that cell. The casts are unchecked, so a handle must stand for a cell of the right kind. The (u,
 * v) queries share UvAt, which goes through the edge's p-curve on the face. In the id, loop and
 * vertex queries a null handle gives E_FAIL and leaves the outputs as they were.
 */
#include "tests/support/codec/CellTopology.h"

#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

namespace {

MekFace* FaceOf(MekUVFaceHandle face) { return static_cast<MekFace*>(face); }
MekDomain* LoopOf(MekUVLoopHandle loop) { return static_cast<MekDomain*>(loop); }
MekEdge* EdgeOf(MekUVEdgeHandle edge) { return static_cast<MekEdge*>(edge); }

// The (u, v) of a normalised parameter of the edge, on the face's first use of it.
MekStatus UvAt(MekUVEdgeHandle edgeHandle, MekUVFaceHandle faceHandle, double t, double& u, double& v) {
  const MekEdge* edge = EdgeOf(edgeHandle);
  const MekFace* face = FaceOf(faceHandle);
  if (!edge || !face || !edge->GetStartPoint()) return E_FAIL;
  const MekPCurve* pcurve = edge->GetPCurve(*face, edge->GetSideInFace(*face));
  if (!pcurve) return E_FAIL;
  // t runs from 0 at the edge's start to 1 at its end: with limits 2 and 6, t = 0.25 is evaluated
  // at 3.
  const double w0 = edge->GetStartPoint()->GetParam().GetParam(), w1 = edge->GetEndPoint()->GetParam().GetParam();
  const MekSurParam param = pcurve->EvalParamOnSurface(MekCrvParam(w0 + t * (w1 - w0)));
  u = param.GetParamU();
  v = param.GetParamV();
  return S_OK;
}

}  // namespace

MekStatus CellTopology::GetFaceId(MekUVFaceHandle face, unsigned& id) const {
  if (!face) return E_FAIL;
  id = static_cast<unsigned>(FaceOf(face)->GetPersistentTag());
  return S_OK;
}

// Loops and orientations are appended in pairs and the collections are not emptied first, so they
// must arrive empty if index and loop are to agree.
MekStatus CellTopology::GetLoopsOfFace(MekUVFaceHandle face, MekRawCollMekUVLoopHandle& loops,
                                       MekRawCollint& orientations) const {
  if (!face) return E_FAIL;
  for (const auto [domain, location] : FaceOf(face)->GetBoundaries()) {
    loops.Append(domain);
    orientations.Append(location);
  }
  return S_OK;
}

MekStatus CellTopology::Get2DBoundingBox(MekUVFaceHandle face, double box[4]) const {
  const MekSurLimits* limits = face ? FaceOf(face)->GetLimits() : nullptr;
  if (!limits) return E_FAIL;
  limits->GetExtremities(box[0], box[1], box[2], box[3]);
  return S_OK;
}

MekStatus CellTopology::GetLoopId(MekUVLoopHandle loop, unsigned& id) const {
  if (!loop) return E_FAIL;
  id = static_cast<unsigned>(LoopOf(loop)->GetPersistentTag());
  return S_OK;
}

// A domain's cells may be vertices as well as edges; a vertex is skipped together with its
// orientation, so the two collections stay in step.
MekStatus CellTopology::GetEdgesInLoop(MekUVLoopHandle loop, MekRawCollMekUVEdgeHandle& edges,
                                       MekRawCollint& orientations) const {
  if (!loop) return E_FAIL;
  for (const auto [cell, orientation] : LoopOf(loop)->GetCells()) {
    if (cell && !cell->IsATypeOf(MekEdgeType)) continue;
    edges.Append(cell);
    orientations.Append(orientation);
  }
  return S_OK;
}

// Only vertices that are themselves cells of the loop are given; the ends of its edges come from
// GetVertices.
MekStatus CellTopology::GetVerticesInLoop(MekUVLoopHandle loop, MekRawCollMekUVVertexHandle& vertices) const {
  if (!loop) return E_FAIL;
  for (const auto [cell, orientation] : LoopOf(loop)->GetCells())
    if (cell && cell->IsATypeOf(MekVertexType)) vertices.Append(cell);
  return S_OK;
}

MekStatus CellTopology::GetEdgeId(MekUVEdgeHandle edge, unsigned& id) const {
  if (!edge) return E_FAIL;
  id = static_cast<unsigned>(EdgeOf(edge)->GetPersistentTag());
  return S_OK;
}

// The vertices follow the edge's own direction, whatever its orientation in a loop.
MekStatus CellTopology::GetVertices(MekUVEdgeHandle edge, MekUVVertexHandle& start, MekUVVertexHandle& end) const {
  if (!edge) return E_FAIL;
  start = EdgeOf(edge)->GetStartVertex();
  end = EdgeOf(edge)->GetEndVertex();
  return S_OK;
}

MekStatus CellTopology::GetOrientationWrtCurve(MekUVEdgeHandle edge, short& orientation) const {
  if (!edge) return E_FAIL;
  orientation = EdgeOf(edge)->GetOrientation();
  return S_OK;
}

MekStatus CellTopology::GetUvAtEdgeStart(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const {
  return UvAt(edge, face, 0, u, v);
}

MekStatus CellTopology::GetUvAtEdgeEnd(MekUVEdgeHandle edge, MekUVFaceHandle face, double& u, double& v) const {
  return UvAt(edge, face, 1, u, v);
}

// Point i goes to uvs[2 * i] and uvs[2 * i + 1], so uvs needs room for 2 * count values. The first
// failure stops the loop, with the pairs before it already written.
MekStatus CellTopology::GetUvOnEdge(MekUVEdgeHandle edge, MekUVFaceHandle face, unsigned count, const double* params,
                                    double* uvs) const {
  for (unsigned i = 0; i < count; ++i)
    if (MekFailed(UvAt(edge, face, params[i], uvs[2 * i], uvs[2 * i + 1]))) return E_FAIL;
  return S_OK;
}

// The pointers lead into the vectors of _LocalMeshes and hold until that entry is changed or
// removed. An edge without an entry gives E_FAIL.
MekStatus CellTopology::GetLocalEdgeMesh(MekUVEdgeHandle edge, unsigned& count, const double*& params,
                                         const double*& positions) const {
  const auto found = _LocalMeshes.find(EdgeOf(edge));
  if (found == _LocalMeshes.end()) return E_FAIL;
  count = static_cast<unsigned>(found->second._Params.size());
  params = found->second._Params.data();
  positions = found->second._Positions.data();
  return S_OK;
}
