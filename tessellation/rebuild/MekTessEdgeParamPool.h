#pragma once

#include <vector>

#include "platform/system/MekList.h"
#include "platform/system/MekPolyIntDoublyLinkedList.h"
#include "platform/system/MekStatus.h"
#include "tessellation/rebuild/MekRIXUVArrays.h"

class MekRIXUVWTData;

// The builder's scratch store for merged edge parameters: the merge workspace, reused by every edge and holding only
// the last edge's content, and the blocks that every edge's positions and tangents point into.
class MekTessEdgeParamPool {
 public:
  MekTessEdgeParamPool() = default;
  MekTessEdgeParamPool(const MekTessEdgeParamPool&) = delete;
  MekTessEdgeParamPool& operator=(const MekTessEdgeParamPool&) = delete;
  virtual ~MekTessEdgeParamPool() = default;

  MekPolyIntDoublyLinkedList& GetOrderList() { return _Order; }
  MekRawColldouble& GetValueList() { return _Values; }

  // Zeroed blocks of three doubles per merged parameter of every edge and then every wire edge, tangents when asked,
  // and each edge's arrays pointed at its slice in iterator order. E_FAIL without any merged parameter,
  // E_OUTOFMEMORY when a block is refused. The blocks of earlier calls stay until the pool goes, so that the edges
  // of an earlier body keep valid arrays.
  MekStatus AllocateForBody(MekRIXUVWTData& container, unsigned char withTangents);
  // The blocks of the last call, and their size in doubles.
  const double* GetPositionsBlock() const { return _Positions.empty() ? nullptr : _Positions.back().get(); }
  const double* GetTangentsBlock() const { return _Tangents.empty() ? nullptr : _Tangents.back().get(); }
  std::size_t GetBlockSize() const { return _BlockSize; }

 private:
  MekPolyIntDoublyLinkedList _Order;
  MekRawColldouble _Values;
  std::vector<MekRIXUVArray<double>> _Positions;
  std::vector<MekRIXUVArray<double>> _Tangents;
  std::size_t _BlockSize = 0;
};
