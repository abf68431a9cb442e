/*
 * Reads what the caches hold of a face's mesh: its inside deltas by edge, and the curve parameters
 * of a face's line or an edge's own polyline. The cache references given to the two readers are
 * taken over, while WsOf only borrows its argument, which the caller must keep alive as long as
 * the span.
 */
#include "tessellation/modeller/MekTessFaceDeltaReading.h"

#include <algorithm>

#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/cache/MekRIXDeltaCacheAccess.h"
#include "tessellation/cache/MekTessFaceInsideDeltaCache.h"

MekStatus MekTessFaceDeltaReading::Read(MekRIXDeltaCacheAccess& access, MekFace& face,
                                        const MekTessellateParamCache& key,
                                        const MekSoftwareConfiguration* configuration) {
  const MekTessDataCache* found = nullptr;
  access.SetCell(face);
  const MekStatus read = access.GetDataCache(key, configuration, found, 0);
  // Adopted whatever the status says, so a cache that came with a failure is released too.
  _Cache = MekRef<const MekTessDataCache>::Adopt(found);
  _Deltas = dynamic_cast<const MekTessFaceInsideDeltaCache*>(found);
  return read;
}

bool MekTessFaceDeltaReading::HoldsDeltas() const { return _Deltas && !_Deltas->IsEmpty(); }

const MekRawColldouble* MekTessFaceDeltaReading::OnEdge(const MekEdge& edge) const {
  return HoldsDeltas() ? _Deltas->GetDeltaOnEdge(edge) : nullptr;
}

MekTessFaceMeshLines::MekTessFaceMeshLines(const MekTessDataCache* cache)
    : _Cache(MekRef<const MekTessDataCache>::Adopt(cache)) {
  if (const auto* face = dynamic_cast<const MekTessFaceDataCache*>(cache))
    _Buffers = MekRef<const MekMathPolyBuffers>::Adopt(face->GetPolyBuffers());
}

// An empty span stands for a missing line; the merge's size test then turns the edge down before
// it touches front() or back().
std::span<const double> MekTessFaceMeshLines::LineOf(const MekEdge& edge) const {
  int count = 0;
  const double* params = _Buffers ? _Buffers->GetEdgeVertexLineParamsBuffer(edge.GetPersistentTag(), count) : nullptr;
  return params && count > 0 ? std::span<const double>(params, static_cast<std::size_t>(count))
                             : std::span<const double>();
}

std::span<const double> MekTessFaceMeshLines::WsOf(const MekTessDataCache* edgeCache) {
  const auto* edge = dynamic_cast<const MekTessEdgeDataCache*>(edgeCache);
  const MekMathPolyBuffers* buffers = edge ? edge->_PolyBuffers.Get() : nullptr;
  if (!buffers) return {};
  const std::vector<double>& ws = buffers->GetVertexWs();
  // The negative count is raised to 0 before the cast, which would otherwise wrap it to a huge
  // size. With 5 Ws and 3 points the span has 3 values, with 3 Ws and 5 points also 3.
  return std::span<const double>(ws).first(
      std::min(ws.size(), static_cast<std::size_t>(std::max(0, buffers->GetNbVertices()))));
}
