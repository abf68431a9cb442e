/*
 * Steps through the copies of one mesh point, which are linked in a ring, so _Left and not a null
 * link decides when the walk is over.
 */
#include "tessellation/results/MekTessPointPolyIter.h"

#include "tessellation/face/MekTessFace.h"

void MekTessPointPolyIter::Initialize(const MekTessPoint* point) {
  _First = _Current = point;
  _Left = point ? point->RingSize() : 0;
}

// Reads the first copy, so the position stays available once the walk has ended.
const double* MekTessPointPolyIter::GetPointXyz() const { return _First ? _First->GetXyz() : nullptr; }

const double* MekTessPointPolyIter::GetPointUv() const { return _Current ? _Current->GetUv() : nullptr; }

bool MekTessPointPolyIter::GetPointNor(const MekMathVector*& normal) const {
  normal = _Current ? &_Current->GetNor() : nullptr;
  return normal != nullptr;
}

MekFace* MekTessPointPolyIter::GetFace() const {
  return _Current && _Current->GetBarre() ? _Current->GetFace()->GetInFace() : nullptr;
}

void MekTessPointPolyIter::GetPointWidthUV(double& du, double& dv) const {
  if (!_Current) return;
  du = _Current->GetWidthUv()[0];
  dv = _Current->GetWidthUv()[1];
}

void MekTessPointPolyIter::GoToNext() {
  // In a ring of 3, _Left goes 2, 1, 0, and the third step ends the walk.
  if (_Current) _Current = --_Left > 0 ? _Current->GetPtsFaceNext() : nullptr;
}
