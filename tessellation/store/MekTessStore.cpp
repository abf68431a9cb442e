/*
 * Keeps a store's formats and its growing buffer, and gives the default answers on costs and
 * cached edges.
 */
#include "tessellation/store/MekTessStore.h"

#include <algorithm>

#include "platform/topology/MekCell.h"
#include "tessellation/core/MekTessMemoryManager.h"

MekTessStore::MekTessStore() = default;

MekTessStore::MekTessStore(const MekTessStore& other) { *this = other; }

// The buffer is not taken over, since it lives in the other store's own arena.
MekTessStore& MekTessStore::operator=(const MekTessStore& other) {
  _CurveFormat = other._CurveFormat;
  _VertexFormat = other._VertexFormat;
  return *this;
}

MekTessStore::~MekTessStore() = default;

void* MekTessStore::GiveBuffer(std::size_t bytes) {
  if (bytes <= _Capacity) return _Buffer;
  // Waiting for the first use lets the virtual call reach a derived store's name, which it could
  // not from this constructor.
  if (!_Arena) _Arena = std::make_unique<MekTessMemoryManager>(MekTessMemoryStoreBuffer, GetMemoryManagerName());
  _Buffer = _Arena->AllocateWithSizeInBytes(bytes);
  _Capacity = bytes;
  return _Buffer;
}

int MekTessStore::CombienCaCoute(const MekListPtr<MekCell>* cells, double, MekRawCollint& costs) {
  if (!cells) return 0;
  for (const MekCell* cell : *cells) {
    if (!cell) continue;
    const std::span<const MekBoundary> boundaries = cell->GetBoundaries();
    const auto outer = std::ranges::find(boundaries, MekLocationOuter, &MekBoundary::_Location);
    const int outerCells = outer == boundaries.end() ? 0 : outer->_Domain->GetNbCells();
    // With 3 domains and 25 outer cells this is 3 + 2 - 1 = 4. Null cells append nothing, so costs
    // can be fewer than cells.
    costs.Append(cell->GetNbDomains() + outerCells / 10 - 1);
  }
  return 0;
}

void MekTessStore::SetEdge(MekEdge*, int& count, double*& points, double*& parameters,
                           MekTessPointOnEdgeCache*& cache) {
  count = 0;
  points = parameters = nullptr;
  cache = nullptr;
}
