// The merge of an edge's parameters across the faces that use it, and the walk that rebuilds a face along a use.
//
// Every face meshed the edge with the edge's own points and, maybe, points of its own. The merge walks each use's
// parameters against the merged list with two cursors, as two sorted lists are merged: a use parameter below the
// list's current entry by more than the threshold is missing and is inserted before it; one above it moves the list
// on; one within the threshold is snapped onto the entry. The threshold is the larger size of the two values times
// the relative epsilon, plus the parameter allowance: normalised parameters have no length, so the allowance is the
// same at every scale.
//
// The list stays the edge's plain array until the first insertion. Then it becomes a value list, to which inserted
// values are appended, and an order list of their numbers, in which each new number is linked before the current
// entry, so that an insertion never moves what is already there. The family writes the result back in one walk of
// the order list.
//
// A face then adds, on the edge, the merged points its use lacks. The count comes from the very walk that the
// rebuild makes along the use, so that the room a face reserves for its delta vertices is what its rebuild fills.

#include "tessellation/rebuild/MekTessParamMerge.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/topology/MekEdge.h"

void MekTessParamMerge::Tolerances(const MekEdge* edge, double& relative, double& allowance) {
  const MekGeoFactory* factory = edge ? edge->GetFactory() : nullptr;
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  allowance = tolerance.GetParameterAllowance();
  relative = MekGetDefaultTolerance().GetRelativeEpsilon();
}

MekTessParamMerge::MekTessParamMerge(std::span<const double> own, double relative, double allowance,
                                     const MekTessMergeMessages& messages, MekRawColldouble& values,
                                     MekPolyIntDoublyLinkedList& order)
    : _Own(own),
      _Relative(relative),
      _Allowance(allowance),
      _Messages(messages),
      _Values(values),
      _Order(order),
      _Count(static_cast<unsigned>(own.size())) {}

bool MekTessParamMerge::Walk(double* params, unsigned count) {
  bool inserted = false;
  StartWalk();
  for (unsigned j = 0; j < count;) {
    if (AtEnd()) {
      // Parameters left after a snap onto the last entry.
      if (!_Listed && _Messages._BeyondList) MekRIXOutput::GetOut() << _Messages._BeyondList << '\n';
      break;
    }
    const double entry = Current();
    const double threshold = std::max(std::abs(entry), std::abs(params[j])) * _Relative + _Allowance;
    const double difference = params[j] - entry;
    if (difference < -threshold) {
      Insert(params[j++]);
      inserted = true;
    } else if (difference > threshold) {
      Advance();
      if (AtEnd()) {
        if (!_Listed && _Messages._NotFound) MekRIXOutput::GetOut() << _Messages._NotFound << '\n';
        break;
      }
    } else {
      // An exhausted list ends the use at the top of the loop.
      params[j++] = entry;
      Advance();
    }
  }
  return inserted;
}

void MekTessParamMerge::GetMerged(std::vector<double>& merged) const {
  merged.clear();
  if (!_Listed) {
    merged.assign(_Own.begin(), _Own.end());
    return;
  }
  for (int element = _Order.GetHead(); element != 0; element = _Order.GetNext(element))
    merged.push_back(_Values[_Order.GetValue(element)]);
}

std::vector<double> MekTessParamMerge::GetMerged() const {
  if (!_Listed) return {_Own.begin(), _Own.end()};
  std::vector<double> merged;
  merged.reserve(_Count);
  for (int element = _Order.GetHead(); element != 0; element = _Order.GetNext(element))
    merged.push_back(_Values[_Order.GetValue(element)]);
  return merged;
}

void MekTessParamMerge::StartWalk() {
  _Position = 0;
  _Element = _Listed ? _Order.GetHead() : 0;
}

double MekTessParamMerge::Current() const { return _Listed ? _Values[_Order.GetValue(_Element)] : _Own[_Position]; }

void MekTessParamMerge::Advance() {
  if (_Listed)
    _Element = _Order.GetNext(_Element);
  else
    ++_Position;
}

void MekTessParamMerge::Insert(double value) {
  if (!_Listed) {
    _Values.RemoveAll();
    _Order.RemoveAll();
    _Values.Reserve(static_cast<int>(_Own.size()) + 1);
    for (std::size_t i = 0; i < _Own.size(); ++i) {
      _Values.Append(_Own[i]);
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

MekStatus MekTessParamMerge::CountSplits(std::span<const double> merged, int sense, const MekTessMergeUse& use,
                                         unsigned& splits) {
  splits = 0;
  if (use._Params && use._NbParams > merged.size()) return E_FAIL;
  MekTessUseWalk walk(merged, sense, use);
  while (walk.Next())
    if (walk.IsDelta()) ++splits;
  return S_OK;
}

MekTessUseWalk::MekTessUseWalk(std::span<const double> merged, int sense, const MekTessMergeUse& use)
    : _Merged(merged), _Sense(sense == 1 ? 1 : -1), _Use(use) {}

bool MekTessUseWalk::IsComplete() const {
  return _Use._NbVertices == _Merged.size() && (!_Use._Params || _Use._NbParams == _Merged.size());
}

bool MekTessUseWalk::Next() {
  const auto m = static_cast<unsigned>(_Merged.size());
  const bool hasParams = _Use._Params != nullptr;
  if (_Next >= m || _NextPoint >= _Use._NbVertices || (hasParams && _NextParam >= _Use._NbParams)) return false;
  _Index = _Next++;
  _Value = _Sense == 1 ? _Merged[_Index] : _Merged[m - 1 - _Index];
  if (IsComplete()) {
    _Delta = false;
  } else if (!hasParams) {
    // Only the two ends are the use's own.
    _Delta = _Index != 0 && _Index + 1 != m;
  } else {
    const double next = _Sense == 1 ? _Use._Params[_NextParam] : _Use._Params[_Use._NbParams - 1 - _NextParam];
    _Delta = _Sense == 1 ? _Value < next : _Value > next;
  }
  if (!_Delta) {
    _Point = _NextPoint++;
    if (hasParams) ++_NextParam;
  }
  return true;
}
