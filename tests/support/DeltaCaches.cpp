/*
 * Builds tessellation caches for single cells and files them under a key through the cell's cache
 * access. The per-cell functions fill reserved buffers directly, while the whole-body one takes
 * its caches from the fixture writers. Both routes end in a File overload, which sets the
 * container and the cell before adding. A failed add is a fatal gtest failure, yet that returns
 * from File alone, so the caller carries on with its next cell.
 */
#include "tests/support/DeltaCaches.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/model/MekMathPolyBuffers.h"
#include "tessellation/cache/MekTessEdgeCacheAccess.h"
#include "tessellation/cache/MekTessFaceCacheAccess.h"

namespace {

void File(MekFace& face, const MekTessellateParamCache& key, MekTessFaceDataCache& cache, int container) {
  MekTessFaceCacheAccess access;
  access.SetGeomVisu(container);
  access.SetCell(face);
  ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, cache)));
}

void File(MekEdge& edge, const MekTessellateParamCache& key, MekTessEdgeDataCache& cache, int container) {
  MekTessEdgeCacheAccess access;
  access.SetGeomVisu(container);
  access.SetCell(edge);
  ASSERT_FALSE(MekFailed(access.AddToCache(key, nullptr, cache)));
}

}  // namespace

std::vector<MekFace*> FacesAround(const MekBody& body, const MekEdge& edge) {
  std::vector<MekFace*> faces;
  for (MekCell* cell : edge.GetCellsAround(&body))
    if (auto* face = MekCast<MekFace>(cell)) faces.push_back(face);
  return faces;
}

void FileLinesCache(MekFace& face, const MekTessellateParamCache& key, const FaceLines& lines, int container) {
  auto cache = MekRef<MekTessFaceDataCache>::Adopt(MekTessFaceDataCache::New(1, true));
  // Starts at 1 so that room for at least one point is reserved even when no lines are given or
  // all are empty.
  std::size_t points = 1;
  for (const auto& [edge, params] : lines) points = std::max(points, params.size());
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(points), true, true);
  for (const auto& [edge, params] : lines) {
    MekMathPolyBuffers::EdgeVertexLine& line =
        buffers->InitializeEdgeVertexLines(edge->GetPersistentTag(), static_cast<int>(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
      // Indices step by three, one coordinate triple per point: points 0, 1 and 2 get 0, 3 and 6.
      line._Indices[i] = static_cast<int>(3 * i);
      line._Params[i] = params[i];
    }
  }
  File(face, key, *cache, container);
}

void FileWsCache(MekEdge& edge, const MekTessellateParamCache& key, const std::vector<double>& ws, int container) {
  auto cache = MekRef<MekTessEdgeDataCache>::Adopt(MekTessEdgeDataCache::New());
  MekMathPolyBuffers* buffers = cache->ReserveGeometryBuffers(static_cast<int>(ws.size()), true);
  std::copy(ws.begin(), ws.end(), buffers->GetVertexWBuffer_ForUpdate());
  File(edge, key, *cache, container);
}

void FileFixtureCaches(const MekBody& body, const MekTessellateParamCache& key, const EdgePoints& own,
                       const std::map<const MekFace*, EdgePoints>& faces, int container) {
  for (MekEdge* edge : body.GetEdges()) {
    const auto found = own.find(edge);
    File(*edge, key, *WriteEdgeCache(*edge, found != own.end() ? found->second : EvenParams(*edge, 2)), container);
  }
  for (MekFace* face : body.GetFaces()) {
    // A fresh copy for each face, so that points given for one face replace the shared ones there
    // without reaching its neighbours or the edge caches filed above.
    EdgePoints points = own;
    if (const auto given = faces.find(face); given != faces.end())
      for (const auto& [edge, params] : given->second) points[edge] = params;
    File(*face, key, *WriteFaceCache(body, *face, PlanFaceMesh(*face, points)), container);
  }
}
