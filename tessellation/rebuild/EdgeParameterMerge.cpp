// The merge of an edge's parameters across the faces that use it, on the working data's side. The walk itself is
// shared with the builders of both families (MekTessParamMerge); here it gets the edge's own list, its uses and, for
// each use, the points its face's rebuild walks, and writes the merged list back into the edge.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

// Serves callers that hold no pool, such as GetDeltaStatus: the value and order lists live only
// for this call, whereas MergeEdge passes in the pool's lists.
MekStatus MekRIXUVEdgeWTData::ComputeEdgeDelta(int& count) {
  MekRawColldouble values;
  MekPolyIntDoublyLinkedList order;
  const MekTessMergeMessages messages{nullptr,
                                      "warning in  MekRIXUVTessBuilder::ComputeEdgeDelta, edge param not found on crv"};
  return ComputeEdgeDelta(count, values, order, messages);
}

// A repeated call returns the stored count without walking the uses again, so the merge runs once
// per edge until the computed mark is cleared.
MekStatus MekRIXUVEdgeWTData::ComputeEdgeDelta(int& count, MekRawColldouble& values, MekPolyIntDoublyLinkedList& order,
                                               const MekTessMergeMessages& messages) {
  count = _DeltaCount;
  if (_DeltaComputed) return S_OK;
  if (!_Edge) return E_FAIL;
  double relative = 0.0, allowance = 0.0;
  MekTessParamMerge::Tolerances(_Edge, relative, allowance);
  count = 0;
  // This exit leaves the computed mark unset; MergeEdge sets it afterwards with a count of 0,
  // while GetDeltaStatus leaves the edge open.
  if (!_Params || _NbIndices0 == 0) return S_OK;

  std::vector<std::pair<MekTessMergeUse, MekRIXUVFaceWTData*>> uses;
  for (MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
    // A use may not have its parameters yet, and the walk takes raw pointers to them, so they are
    // made before the use is listed.
    if (!use->GetParams() && MekFailed(use->SetParamsFromLocalParams())) return E_OUTOFMEMORY;
    MekRawCollint vertices;
    use->GetRebuildVertices(vertices);
    uses.push_back({{const_cast<double*>(use->GetParams()), use->GetNbParams(), static_cast<unsigned>(vertices.Size())},
                    use->GetFaceWTData()});
  }
  MekTessParamMerge merge({_Params.get(), _NbIndices0}, relative, allowance, messages, values, order);
  merge.WalkUses<MekRIXUVEdgeWTData, MekRIXUVFaceWTData>(*this, uses);
  count = merge.GetInserted();
  if (merge.IsListed()) {
    // SetParams replaces the array that merge was built on, so the split step below reads _Params
    // and _NbIndices afresh. A failure here returns before the edge is marked as merged.
    if (const MekStatus status = SetParams(merge.GetValues(), merge.GetOrder()); MekFailed(status)) return status;
  }
  const MekStatus status = MekTessParamMerge::AddSplits<MekRIXUVFaceWTData>({_Params.get(), _NbIndices}, _Sense, uses);
  SetDeltaComputed(1, count);
  return status;
}

// Values are numbered from 1: numbers up to _NbIndices0 are the edge's own points, higher ones
// were inserted by faces. _NbIndices0 keeps the old count, since the index array refers to the
// cached points by it.
MekStatus MekRIXUVEdgeWTData::SetParams(const MekRawColldouble& values, const MekPolyIntDoublyLinkedList& order) {
  const auto size = static_cast<unsigned>(values.Size());
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(size);
  MekRIXUVArray<unsigned> indices = MekRIXUVNewArray<unsigned>(size);
  if (size > 0 && (!params || !indices)) return E_OUTOFMEMORY;
  // Both arrays exist before either member changes, so a failed allocation leaves the edge as it
  // was.
  _Params = std::move(params);
  _IndexArray = std::move(indices);
  _NbIndices = size;
  if (static_cast<unsigned>(order.GetNbElements()) != size) return S_OK;
  unsigned position = 0;
  for (int element = order.GetHead(); element != 0; element = order.GetNext(element), ++position) {
    const int m = order.GetValue(element);
    _Params[position] = values[m];
    // Parameters stay in merged order, but indices follow the edge's storage order, with 0 for an
    // inserted point. With 3 own points, sense -1 and merged order 1, 4, 2, 3, the index array
    // becomes 1, 2, 0, 3.
    const unsigned index = static_cast<unsigned>(m) > _NbIndices0 ? 0
                           : _Sense == 1                          ? static_cast<unsigned>(m)
                                                                  : _NbIndices0 - static_cast<unsigned>(m) + 1;
    _IndexArray[_Sense == 1 ? position : size - 1 - position] = index;
  }
  return S_OK;
}

// A _DeltaCount of -1 means not yet settled; only then are the point counts compared and, if
// needed, the merge run.
MekStatus MekRIXUVEdgeWTData::GetDeltaStatus(int& status, MekListPtrMekCell* cells) {
  status = _DeltaCount;
  if (_DeltaCount == -1) {
    const MekMathPolyBuffers* buffers = _DataCache ? _DataCache->_PolyBuffers.Get() : nullptr;
    const unsigned n = buffers ? static_cast<unsigned>(buffers->GetNbVertices()) : _NbIndices0;
    if (n >= 1 && !_Params && buffers && buffers->GetVertexWs().size() >= n) {
      MekRIXUVArray<double> ws = MekRIXUVNewArray<double>(n);
      if (!ws) return E_OUTOFMEMORY;
      std::copy_n(buffers->GetVertexWs().data(), n, ws.get());
      SetParams(std::move(ws), n);
    }
    // Only counts are compared, not parameters: 5 points on the edge and 5 on each use settle the
    // delta at 0 without a merge, while a use with 7 starts one.
    unsigned smallest = n, largest = n;
    for (const MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
      const unsigned useCount =
          use->GetNbParams() > 0 ? use->GetNbParams() : static_cast<unsigned>(use->GetNbMeshVertices());
      // A use without points leaves the status at -1, so a later call tries again; the delta cells
      // are not handed out either.
      if (useCount == 0) return S_OK;
      smallest = std::min(smallest, useCount);
      largest = std::max(largest, useCount);
    }
    if (smallest != largest) {
      int count = 0;
      const MekStatus merged = ComputeEdgeDelta(count);
      status = _DeltaCount;
      // A failure is passed on only while the count is still unsettled; otherwise the count
      // reached is reported.
      if (MekFailed(merged) && _DeltaCount == -1) return merged;
    } else {
      _DeltaCount = status = 0;
    }
    if (_DeltaCount != -1) _DeltaComputed = 1;
  }
  if (cells && !_DeltaCells.IsEmpty()) {
    // Removing each cell before appending keeps one the caller already holds from being listed
    // twice, and moves it to the end.
    for (MekCell* cell : _DeltaCells) cells->RemoveValue(cell);
    cells->Append(_DeltaCells);
  }
  return S_OK;
}
