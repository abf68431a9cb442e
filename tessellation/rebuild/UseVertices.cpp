// The vertex list of an edge use as the face's rebuild walks it.
//
// A face rebuilt from its stored arrays (the layout kept for display) walks the use's own mesh vertices; one rebuilt
// from its cached mesh walks the boundary curve of that mesh. A face read back from a cache has neither: its use is
// then the line of the edge's tag in the face's poly buffers, whose indices are coordinate offsets.
//
// A use of one point stands for both ends of the edge on one vertex (its one parameter becomes (0, 1)), so its list
// holds that vertex twice.

#include "platform/model/MekMathPolyBuffers.h"
#include "tessellation/codec/MekRIXUVCodecTools.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

namespace {

// The line of the edge's tag, as vertex numbers.
void TakeBufferLine(const MekRIXUVFaceWTData& face, unsigned tag, MekRawCollint& vertices) {
  const MekMathPolyBuffers* buffers = nullptr;
  if (MekFailed(face.GetPolyBuffers(buffers)) || !buffers) return;
  if (const MekMathPolyBuffers::EdgeVertexLine* line = buffers->GetEdgeVertexLine(static_cast<int>(tag))) {
    vertices.Reserve(static_cast<int>(line->_Indices.size()));
    for (const int index : line->_Indices) vertices.Append(index / 3);
  }
  buffers->Release();
}

}  // namespace

MekStatus MekRIXUVEdgeCurveWTData::GetRebuildVertices(MekRawCollint& vertices) const {
  const MekStatus status = TakeRebuildVertices(vertices);
  if (vertices.Size() == 1) vertices.Append(vertices[1]);
  return status;
}

MekStatus MekRIXUVEdgeCurveWTData::TakeRebuildVertices(MekRawCollint& vertices) const {
  vertices.RemoveAll();
  const MekRIXUVFaceWTData* face = _FaceData;
  const bool fromCachedMesh = face && face->TrianglesOrientedAsSurf();
  if (fromCachedMesh && _CurveMesh) {
    unsigned count = 0, coordCount = 0, paramCount = 0;
    const unsigned* indices = nullptr;
    const double* coords = nullptr;
    const double* params = nullptr;
    bool callerOwns = false;
    const MekStatus status =
        _CurveMesh->GetBuffers(true, count, indices, false, coordCount, coords, false, paramCount, params, callerOwns);
    if (MekSucceeded(status) && indices) {
      vertices.Reserve(static_cast<int>(count));
      for (unsigned i = 0; i < count; ++i) vertices.Append(static_cast<int>(indices[i]));
    }
    if (callerOwns) {
      MekRIXUVFree(const_cast<unsigned*>(indices));
      MekRIXUVFree(const_cast<double*>(coords));
      MekRIXUVFree(const_cast<double*>(params));
    }
    return status;
  }
  if (!_MeshVertices.IsEmpty() || !face || !_EdgeData) {
    vertices = _MeshVertices;
    return S_OK;
  }
  TakeBufferLine(*face, _EdgeData->GetTag(), vertices);
  return S_OK;
}
