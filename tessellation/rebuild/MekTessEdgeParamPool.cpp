/*
 * Two passes over a body's edges, the first adding up their merged parameter counts and the second
 * handing each edge its slice of one shared block, use the same walk so that slices and total
 * agree.
 */
#include "tessellation/rebuild/MekTessEdgeParamPool.h"

#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVWTData.h"

namespace {

// Calls the visitor on every edge and then every wire edge, in iterator order.
template <class Visit>
void ForEachEdge(const MekRIXUVWTData& container, Visit visit) {
  for (MekRIXUVEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) visit(*edge);
  for (MekRIXUVWireEdgeWTDataIterator it(container); !it.End(); ++it)
    if (MekRIXUVEdgeWTData* edge = it.GetData()) visit(*edge);
}

}  // namespace

MekStatus MekTessEdgeParamPool::AllocateForBody(MekRIXUVWTData& container, unsigned char withTangents) {
  std::size_t total = 0;
  ForEachEdge(container, [&total](const MekRIXUVEdgeWTData& edge) { total += edge.GetNbIndices(); });
  if (total == 0) return E_FAIL;
  MekRIXUVArray<double> positions = MekRIXUVNewArray<double>(3 * total);
  MekRIXUVArray<double> tangents = withTangents ? MekRIXUVNewArray<double>(3 * total) : MekRIXUVArray<double>();
  // No edge or member has changed yet, so a refusal leaves earlier slices in place.
  if (!positions || (withTangents && !tangents)) return E_OUTOFMEMORY;
  std::size_t offset = 0;
  ForEachEdge(container, [&](MekRIXUVEdgeWTData& edge) {
    // With counts 4 and 3, the block has 21 doubles and the second edge starts at double 12.
    edge.SetPositions(positions.get() + 3 * offset);
    edge.SetTangents(tangents ? tangents.get() + 3 * offset : nullptr);
    offset += edge.GetNbIndices();
  });
  _Positions.push_back(std::move(positions));
  // Pushed even when empty, so that both vectors' last entries belong to the same call.
  _Tangents.push_back(std::move(tangents));
  _BlockSize = 3 * total;
  return S_OK;
}
