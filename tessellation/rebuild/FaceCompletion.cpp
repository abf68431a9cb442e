// The completion of a face once the whole body is stored: every edge use gets its parameters cleaned up, and the face's
// cache gets, for each use, the line of its mesh vertices along the edge with their curve parameters. The poly buffers
// keep the line under the edge's tag as offsets; the vertex index cache keeps vertex numbers.

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/topology/MekEdge.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

MekStatus MekRIXUVFaceWTData::FinishTessellation() {
  for (const auto& use : _Uses) use->CheckParams();
  if (!_DataCache) return S_OK;
  MekTessFaceDataCache& cache = *_DataCache;
  MekStatus status = S_OK;
  const auto fail = [&status](MekStatus failure) {
    if (!MekFailed(status)) status = failure;
  };
  for (const auto& use : _Uses) {
    const MekRIXUVEdgeWTData* edgeData = use->GetEdgeWTData();
    const MekEdge* edge = edgeData ? edgeData->GetEdge() : nullptr;
    if (!edge) return MekFailed(status) ? status : E_FAIL;
    MekRawCollint vertices;
    MekRawColldouble params;
    use->GetVertices(vertices);
    use->GetLocalParams(params);
    // Every vertex of the line needs its parameter.
    if (vertices.Size() != params.Size()) {
      fail(E_FAIL);
      continue;
    }
    const int n = vertices.Size();
    double a = 0.0, b = 0.0;
    use->GetLimits(a, b);
    MekTessVertexIndexCache* line = cache.NewVertexIndexCache(edge, n, true);
    if (MekMathPolyBuffers* buffers = cache._PolyBuffers.Get()) {
      MekMathPolyBuffers::EdgeVertexLine& edgeLine = buffers->InitializeEdgeVertexLines(edge->GetPersistentTag(), n);
      for (int i = 0; i < n; ++i) {
        edgeLine._Indices[static_cast<std::size_t>(i)] = 3 * vertices[i + 1];
        edgeLine._Params[static_cast<std::size_t>(i)] = a + params[i + 1] * (b - a);
      }
    }
    if (!line) {
      fail(E_FAIL);
      continue;
    }
    line->_Points.clear();
    for (int i = 0; i < n; ++i) line->_Points.push_back({vertices[i + 1], a + params[i + 1] * (b - a), 1});
  }
  return status;
}
