// The merge of a classic edge's parameters across the faces that use it, on the working data's side and the
// builder's.
//
// Both run the merge the families share over the edge's own W and each use's boundary line, snapping the lines and
// inserting what a line has and the edge lacks; they differ in their texts and in what they do with an edge that has
// no points of its own. A face's split count grows by the delta vertices that its rebuild's walk will insert along the
// use, counted by that same walk.
//
// The lines are a face's cached buffers, read in place, which a later save of the model streams. So the merge snaps
// copies of them, and each use takes its snapped line back into a copy of its own only where a value moved: every
// reader of the use sees the snapped line, and the cache keeps what it held.

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/geometry/MekPoint.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/rebuild/MekEdgeCurveWTData.h"
#include "tessellation/rebuild/MekEdgeWTData.h"
#include "tessellation/rebuild/MekFaceWTData.h"
#include "tessellation/rebuild/MekTessBuilder.h"
#include "tessellation/rebuild/MekTessParamMerge.h"

namespace {

using UseList = std::vector<std::pair<MekTessMergeUse, MekFaceWTData*>>;

// Each use's boundary line as the merge and the walk see it. The merge snaps the parameters in `params`, a copy of
// every use's own one after the other, which `SnapBack` gives back to the uses.
void MergeUses(const MekEdgeWTData& edge, UseList& uses, std::vector<double>& params) {
  uses.clear();
  params.clear();
  for (MekEdgeCurveWTData* use = edge.GetFirstCurveWTData(); use; use = use->GetNext()) {
    const double* own = nullptr;
    const int* indices = nullptr;
    int count = 0, vertices = 0;
    use->GetLocalParams(own, count);
    use->GetLocalVerticeIndices(indices, vertices);
    if (count != vertices) own = nullptr, count = 0;
    if (own) params.insert(params.end(), own, own + count);
    uses.push_back({{nullptr, static_cast<unsigned>(std::max(count, 0)), static_cast<unsigned>(std::max(vertices, 0))},
                    use->GetFaceWTData()});
    if (!own) uses.back().first._NbParams = 0;
  }
  std::size_t start = 0;
  for (auto& [use, face] : uses)
    if (use._NbParams > 0) {
      use._Params = params.data() + start;
      start += use._NbParams;
    }
}

// The snapped parameters back into the uses, which keep a copy of their own only where a value moved.
MekStatus SnapBack(const MekEdgeWTData& edge, const UseList& uses) {
  auto walked = uses.begin();
  for (MekEdgeCurveWTData* use = edge.GetFirstCurveWTData(); use; use = use->GetNext(), ++walked)
    if (walked->first._Params)
      if (use->SnapLocalParams(walked->first._Params, static_cast<int>(walked->first._NbParams)) == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
  return S_OK;
}

}  // namespace

MekStatus MekEdgeWTData::Merge(const MekTessMergeMessages& messages, MekRawColldouble& values,
                               MekPolyIntDoublyLinkedList& order, int& inserted, MergeArrays& arrays) {
  inserted = 0;
  const double* own = nullptr;
  int n = 0;
  if (MekFailed(GetLocalParams(own, n))) return S_OK;
  double relative = 0, allowance = 0;
  MekTessParamMerge::Tolerances(_Edge, relative, allowance);
  values.RemoveAll();
  order.RemoveAll();
  MekTessParamMerge merge(std::span<const double>(own, static_cast<std::size_t>(n)), relative, allowance, messages,
                          values, order);
  UseList& uses = arrays._Uses;
  MergeUses(*this, uses, arrays._Params);
  merge.WalkUses(*this, std::span<const std::pair<MekTessMergeUse, MekFaceWTData*>>(uses));
  if (const MekStatus status = SnapBack(*this, uses); MekFailed(status)) return status;
  inserted = merge.GetInserted();
  if (merge.IsListed())
    if (const MekStatus status = SetWTData(merge.GetValues(), merge.GetOrder()); MekFailed(status)) return status;
  std::vector<double>& merged = arrays._Merged;
  merge.GetMerged(merged);
  return MekTessParamMerge::AddSplits(std::span<const double>(merged), _Sense,
                                      std::span<const std::pair<MekTessMergeUse, MekFaceWTData*>>(uses));
}

MekStatus MekEdgeWTData::ComputeEdgeDelta(int& status) {
  status = _DeltaStatus;
  if (_DeltaComputed) return S_OK;
  if (!_Edge) return E_FAIL;
  status = 0;
  if (!_LocalBuffers) return E_FAIL;
  const double* own = nullptr;
  int n = 0;
  if (MekFailed(GetLocalParams(own, n))) return S_OK;
  MekRawColldouble values;
  MekPolyIntDoublyLinkedList order;
  int inserted = 0;
  MergeArrays arrays;
  const MekStatus result = Merge({nullptr, "warning in MekEdgeWTData::ComputeEdgeDelta, edge param not found on crv"},
                                 values, order, inserted, arrays);
  status = inserted;
  SetDeltaComputed(1, inserted);
  return result;
}

MekStatus MekEdgeWTData::GetDeltaStatus(int& status, MekListPtrMekCell* cells, MekRawColldouble* inserted) {
  status = _DeltaStatus;
  if (_DeltaStatus == -1) {
    const MekMathPolyBuffers* cached = _DataCache ? _DataCache->_PolyBuffers.Get() : nullptr;
    const int n = cached ? cached->GetNbVertices() : _NbIndices0;
    if (cached && cached->GetVertexWs().empty()) _NbIndices0 = _NbIndices = n;
    if (n >= 1) {
      bool agree = true;
      for (const MekEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
        const int count = use->GetNbParams();
        if (count == 0) return S_OK;
        agree = agree && count == n;
      }
      if (agree) {
        _DeltaStatus = 0;
      } else {
        int computed = 0;
        ComputeEdgeDelta(computed);
      }
      status = _DeltaStatus;
      if (_DeltaStatus != -1) _DeltaComputed = 1;
    }
  }
  if (cells && _DeltaCells) {
    for (MekCell* cell : *_DeltaCells) cells->RemoveValue(cell);
    cells->Append(*_DeltaCells);
  }
  if (inserted && _DeltaStatus > 0 && _LocalBuffers && _MergedBuffers) {
    const double* own = nullptr;
    int n = 0;
    GetLocalParams(own, n);
    const std::span<const double> local(own, own ? static_cast<std::size_t>(n) : 0);
    for (const double w : _MergedBuffers->GetVertexWs())
      if (std::find(local.begin(), local.end(), w) == local.end()) inserted->Append(w);
  }
  return S_OK;
}

MekStatus MekFaceWTData::GetDeltaStatus(int& status, MekListPtrMekCell* cells) {
  status = _DeltaStatus;
  if (_DeltaStatus != -1) {
    if (cells && _DeltaCells) cells->Append(*_DeltaCells);
    return S_OK;
  }
  MekListPtrMekCell scratch;
  for (unsigned i = 0; i < _NbUses; ++i) {
    MekEdgeWTData* edge = _Uses[i] ? _Uses[i]->GetEdgeWTData() : nullptr;
    if (!edge) continue;
    int edgeStatus = -1;
    edge->GetDeltaStatus(edgeStatus, &scratch, nullptr);
    if (edgeStatus == -1) {
      status = -1;
      return S_OK;
    }
  }
  scratch.RemoveValue(_Face);
  _DeltaStatus = status = static_cast<int>(_NbSplits);
  if (!scratch.IsEmpty()) _DeltaCells = std::make_unique<MekListPtrMekCell>(scratch);
  if (cells && _DeltaCells) cells->Append(*_DeltaCells);
  return S_OK;
}

unsigned MekFaceWTData::DeriveNbSplits() const {
  unsigned total = 0;
  for (unsigned i = 0; i < _NbUses; ++i) {
    const MekEdgeCurveWTData* use = _Uses[i];
    const MekEdgeWTData* edge = use ? use->GetEdgeWTData() : nullptr;
    const double* merged = nullptr;
    int nW = 0;
    if (!edge || MekFailed(edge->GetWTParams(merged, nW))) continue;
    const double* params = nullptr;
    const int* indices = nullptr;
    int count = 0, vertices = 0;
    use->GetLocalParams(params, count);
    use->GetLocalVerticeIndices(indices, vertices);
    if (count != vertices) params = nullptr, count = 0;
    const MekTessMergeUse walked{const_cast<double*>(params), static_cast<unsigned>(std::max(count, 0)),
                                 static_cast<unsigned>(std::max(vertices, 0))};
    unsigned splits = 0;
    if (MekSucceeded(MekTessParamMerge::CountSplits(std::span<const double>(merged, static_cast<std::size_t>(nW)),
                                                    edge->GetSens(), walked, splits)))
      total += splits;
  }
  return total;
}

// The builder's merge. An edge without points of its own merges against its two ends, and its points are then
// evaluated on its curve; so no face's boundary is left where a missing cache would put it.
MekStatus MekTessBuilder::ComputeEdgeDelta(MekEdgeWTData& edge) {
  if (edge.IsDeltaComputed()) return S_OK;
  if (!_Workspace || !edge.GetEdge()) return E_FAIL;
  MekMathPolyBuffers* local = nullptr;
  if (MekFailed(edge.GetLocalData(local))) {
    const MekEdgeCurve* curve = edge.GetEdge()->GetCurve();
    if (!curve) {
      edge.SetDeltaComputed(1, 0);
      return E_FAIL;
    }
    auto ends = MekRef<MekMathPolyBuffers>::Adopt(new MekMathPolyBuffers(2, true, false));
    double* w = ends->GetVertexWBuffer_ForUpdate();
    w[0] = 0;
    w[1] = 1;
    double* xyz = ends->GetVertexDoubleCoordinatesBuffer_ForUpdate();
    const MekVertex* vertices[2] = {edge.GetEdge()->GetStartVertex(), edge.GetEdge()->GetEndVertex()};
    const MekPointOnEdgeCurve* points[2] = {edge.GetEdge()->GetStartPoint(), edge.GetEdge()->GetEndPoint()};
    for (int end = 0; end < 2; ++end) {
      const MekMathPoint p =
          vertices[end] && vertices[end]->GetPoint()
              ? vertices[end]->GetPoint()->GetMathPoint()
              : curve->EvalPoint(curve->CreateParam(points[end] ? points[end]->GetParam().GetParam() : end));
      xyz[3 * end] = p.GetX(), xyz[3 * end + 1] = p.GetY(), xyz[3 * end + 2] = p.GetZ();
    }
    edge.SetLocalData(ends.Get());
    edge.SetNbIndices(2);
  }
  int inserted = 0;
  const MekStatus status = edge.Merge({" MekTessBuilder::ComputeEdgeDelta  on break",
                                       "warning in  MekTessBuilder::ComputeEdgeDelta, edge param not found on crv"},
                                      _Workspace->GetValueList(), _Workspace->GetOrderList(), inserted, _MergeArrays);
  // A merge cut short by refused memory has written nothing into the edge: it stays to be merged again.
  if (status == E_OUTOFMEMORY) return status;
  edge.SetDeltaComputed(1, inserted);
  return status;
}
