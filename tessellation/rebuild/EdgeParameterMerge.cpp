// The merge of an edge's parameters across the faces that use it.
//
// Every face meshed the edge with the edge's own points and, maybe, points of its own. The merge walks each use's
// parameters against the merged list with two cursors, as two sorted lists are merged: a use parameter below the
// list's current entry by more than the threshold is missing and is inserted before it; one above it moves the list
// on; one within the threshold is snapped onto the entry. The threshold is the entry's or the parameter's size times
// the relative epsilon, plus the parameter allowance, for normalised parameters.
//
// The list stays the plain array until the first insertion. Then it becomes a value list, to which inserted values
// are appended, and an order list of their numbers, in which each new number is linked before the current entry, so
// that an insertion never moves what is already there. The write-back walks the order list once.
//
// Each face then has to add, on this edge, as many points as the merged list has more than its use: its split count.

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekMathPolyBuffers.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/rebuild/MekRIXUVEdgeCurveWTData.h"
#include "tessellation/rebuild/MekRIXUVEdgeWTData.h"
#include "tessellation/rebuild/MekRIXUVFaceWTData.h"

// The merged list and its two forms, with the cursor of the current walk.
class MekRIXUVEdgeWTData::Merge {
 public:
  Merge(MekRIXUVEdgeWTData& edge, double relative, double allowance)
      : _Edge(edge), _Relative(relative), _Allowance(allowance), _Count(edge._NbIndices0) {}

  unsigned GetCount() const { return _Count; }
  int GetInserted() const { return _Inserted; }
  bool IsListed() const { return _Listed; }

  // Walks one use's parameters against the list, snapping them in place.
  void Walk(MekRIXUVEdgeCurveWTData& use, double* params, unsigned count) {
    bool insertedForUse = false;
    StartWalk();
    for (unsigned j = 0; j < count && !AtEnd();) {
      const double entry = Current();
      const double threshold = std::max(std::abs(entry), std::abs(params[j])) * _Relative + _Allowance;
      const double difference = params[j] - entry;
      if (difference < -threshold) {
        Insert(params[j]);
        if (!insertedForUse && use.GetFaceWTData()) _Edge.AddDeltaCell(use.GetFaceWTData()->GetFace());
        insertedForUse = true;
        ++j;
      } else if (difference > threshold) {
        Advance();
        if (AtEnd() && _Inserted == 0)
          MekRIXOutput::GetOut() << "warning in  MekRIXUVTessBuilder::ComputeEdgeDelta, edge param not found on crv"
                                 << '\n';
      } else {
        // A snap onto the last entry may leave use parameters over; the walk ends there, as when the list runs out.
        params[j++] = entry;
        Advance();
      }
    }
  }

  const MekRawColldouble& GetValues() const { return _Values; }
  const MekPolyIntDoublyLinkedList& GetOrder() const { return _Order; }

 private:
  void StartWalk() {
    _Position = 0;
    _Element = _Listed ? _Order.GetHead() : 0;
  }
  bool AtEnd() const { return _Listed ? _Element == 0 : _Position >= _Count; }
  double Current() const { return _Listed ? _Values[_Order.GetValue(_Element)] : _Edge._Params[_Position]; }
  void Advance() {
    if (_Listed)
      _Element = _Order.GetNext(_Element);
    else
      ++_Position;
  }

  // Before the current entry, switching to the value and order lists at the first insertion.
  void Insert(double value) {
    if (!_Listed) {
      _Values.Reserve(static_cast<int>(_Count) + 1);
      for (unsigned i = 0; i < _Count; ++i) {
        _Values.Append(_Edge._Params[i]);
        _Order.Append(static_cast<int>(i) + 1);
      }
      _Listed = true;
      // The order list holds 1..n in order, so element numbers and positions agree here.
      _Element = static_cast<int>(_Position) + 1;
    }
    _Values.Append(value);
    _Order.InsertBefore(_Element, _Values.Size());
    ++_Count;
    ++_Inserted;
  }

  MekRIXUVEdgeWTData& _Edge;
  double _Relative;
  double _Allowance;
  unsigned _Count;
  int _Inserted = 0;
  bool _Listed = false;
  unsigned _Position = 0;
  int _Element = 0;
  MekRawColldouble _Values;
  MekPolyIntDoublyLinkedList _Order;
};

MekStatus MekRIXUVEdgeWTData::ComputeEdgeDelta(int& count) {
  count = _DeltaCount;
  if (_DeltaComputed) return S_OK;
  if (!_Edge) return E_FAIL;
  const MekGeoFactory* factory = _Edge->GetFactory();
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  const double allowance = tolerance.GetParameterAllowance();
  const double relative = MekGetDefaultTolerance().GetRelativeEpsilon();
  count = 0;
  if (!_Params || _NbIndices0 == 0) return S_OK;

  Merge merge(*this, relative, allowance);
  for (MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
    if (!use->GetParams() && MekFailed(use->SetParamsFromLocalParams())) return E_OUTOFMEMORY;
    if (!use->GetParams()) continue;
    merge.Walk(*use, const_cast<double*>(use->GetParams()), use->GetNbParams());
  }
  count = merge.GetInserted();
  if (merge.IsListed()) {
    if (const MekStatus status = SetParams(merge.GetValues(), merge.GetOrder()); MekFailed(status)) return status;
  }

  MekStatus status = S_OK;
  const auto merged = static_cast<long long>(merge.GetCount());
  for (MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
    MekRIXUVFaceWTData* face = use->GetFaceWTData();
    if (!face) continue;
    const long long own = use->GetParams() ? use->GetNbParams() : 2;
    if (merged < own) {
      status = E_FAIL;
      continue;
    }
    face->SetNbSplits(face->GetNbSplits() + static_cast<unsigned>(merged - own));
  }
  SetDeltaComputed(1, count);
  return status;
}

MekStatus MekRIXUVEdgeWTData::SetParams(const MekRawColldouble& values, const MekPolyIntDoublyLinkedList& order) {
  const auto size = static_cast<unsigned>(values.Size());
  MekRIXUVArray<double> params = MekRIXUVNewArray<double>(size);
  MekRIXUVArray<unsigned> indices = MekRIXUVNewArray<unsigned>(size);
  if (size > 0 && (!params || !indices)) return E_OUTOFMEMORY;
  _Params = std::move(params);
  _IndexArray = std::move(indices);
  _NbIndices = size;
  if (static_cast<unsigned>(order.GetNbElements()) != size) return S_OK;
  unsigned position = 0;
  for (int element = order.GetHead(); element != 0; element = order.GetNext(element), ++position) {
    const int m = order.GetValue(element);
    _Params[position] = values[m];
    const unsigned index = static_cast<unsigned>(m) > _NbIndices0 ? 0
                           : _Sense == 1                          ? static_cast<unsigned>(m)
                                                                  : _NbIndices0 - static_cast<unsigned>(m) + 1;
    _IndexArray[_Sense == 1 ? position : size - 1 - position] = index;
  }
  return S_OK;
}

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
    unsigned smallest = n, largest = n;
    for (const MekRIXUVEdgeCurveWTData* use = _FirstUse; use; use = use->GetNext()) {
      const unsigned useCount =
          use->GetNbParams() > 0 ? use->GetNbParams() : static_cast<unsigned>(use->GetNbMeshVertices());
      if (useCount == 0) return S_OK;
      smallest = std::min(smallest, useCount);
      largest = std::max(largest, useCount);
    }
    if (smallest != largest) {
      int count = 0;
      const MekStatus merged = ComputeEdgeDelta(count);
      status = _DeltaCount;
      if (MekFailed(merged) && _DeltaCount == -1) return merged;
    } else {
      _DeltaCount = status = 0;
    }
    if (_DeltaCount != -1) _DeltaComputed = 1;
  }
  if (cells && !_DeltaCells.IsEmpty()) {
    for (MekCell* cell : _DeltaCells) cells->RemoveValue(cell);
    cells->Append(_DeltaCells);
  }
  return S_OK;
}
