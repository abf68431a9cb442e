/*
 * Builds the polyline, surface and mesh vertex line objects that read the cache engine's data for
 * an edge or a face. Each builder asks the engine for the data that belongs to the given token and
 * gives back null when there is none. The reference handed out by the engine is held only until
 * the builder returns, so the new object has to take its own.
 */
#include <new>

#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessPolyFromCache.h"

namespace {

// The engine's data with the reference that it hands out, or nothing.
template <class Cell, class Data>
MekRef<Data> DataOf(Cell& cell, const MekTessParamToken& token) {
  // Starts null, so that a success that sets no data also ends as an empty reference.
  Data* data = nullptr;
  if (MekFailed(MekTessCacheEngine::GetTessellationData(&cell, token, data))) return {};
  return MekRef<Data>::Adopt(data);
}

}  // namespace

MekRef<MekTessPolyLine> MekTessNewPolyLine(MekEdge& edge, const MekTessParamToken& token) {
  const MekRef<MekTessEdgeDataCache> data = DataOf<MekEdge, MekTessEdgeDataCache>(edge, token);
  if (!data) return {};
  return MekRef<MekTessPolyLine>::Adopt(new (std::nothrow) MekTessPolyLine(edge, *data));
}

MekRef<MekTessCachePolySurface> MekTessNewCachePolySurface(MekFace& face, short orientation,
                                                           const MekTessParamToken& token) {
  const MekRef<MekTessFaceDataCache> data = DataOf<MekFace, MekTessFaceDataCache>(face, token);
  if (!data) return {};
  return MekRef<MekTessCachePolySurface>::Adopt(new (std::nothrow) MekTessCachePolySurface(face, orientation, *data));
}

MekRef<MekTessPolyMeshVertexLine> MekTessNewPolyMeshVertexLine(MekEdge& edge, MekTessCachePolySurface& surface,
                                                               const MekTessParamToken& token) {
  const MekRef<MekTessEdgeDataCache> data = DataOf<MekEdge, MekTessEdgeDataCache>(edge, token);
  if (!data) return {};
  return MekTessPolyMeshVertexLine::Make(edge, surface, *data);
}
