/*
 * Builds domains from oriented cells, and steps round a loop from one use to the next.
 */
#include "platform/topology/MekDomain.h"

#include <utility>

MekDomain::MekDomain(int dimension, std::vector<MekOrientedCell> cells)
    : _Dimension(dimension), _Cells(std::move(cells)) {}

MekLoop::MekLoop(std::vector<MekOrientedCell> edges) : MekKindOf(1, std::move(edges)) {}

MekOrientedCell MekLoop::GetNextEdge(const MekCell& edge, short sense) const {
  const std::span<const MekOrientedCell> uses = GetCells();
  // Edge and sense must both match, since a seam stands in its loop once each way. With four uses,
  // the one after index 3 is index 0.
  for (std::size_t use = 0; use < uses.size(); ++use)
    if (uses[use]._Cell == &edge && uses[use]._Orientation == sense) return uses[(use + 1) % uses.size()];
  return {nullptr, 0};
}

MekVertexLoop::MekVertexLoop(MekCell& vertex) : MekKindOf(0, {{&vertex, 1}}) {}
