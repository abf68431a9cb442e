/*
 * Walks the live points of a meshed face one by one, or fills whole arrays with their positions,
 * normals or parameters. Initialize binds the face and Reset returns to its first live point. Both
 * ways number points through DeliveredNumber, so the value of GetPointNu is also the point's row
 * in the arrays.
 */
#include "tessellation/results/MekTessPointIter.h"

#include "tessellation/face/MekTessFace.h"
#include "tessellation/results/PointSequences.h"

namespace {

const MekTessPoint* FirstLiveFrom(const MekTessPoint* point) {
  while (point && point->IsRemoved()) point = point->GetPointSuiv();
  return point;
}

// The caller provides GetNbPoint rows. A point's number, not its turn in the walk, chooses the
// row: mesh number 1 fills row 0.
template <int Width>
void FillRows(const MekTessFace* face, float rows[][Width], auto valuesOf) {
  if (!face) return;
  for (const MekTessPoint* point : face->Points()) {
    if (point->IsRemoved()) continue;
    const int row = DeliveredNumber(point, face);
    // DeliveredNumber reports a number that is too large but still returns it, so this test keeps
    // the write inside the array.
    if (row >= face->GetNbxPoint()) continue;
    for (int column = 0; column < Width; ++column) rows[row][column] = static_cast<float>(valuesOf(*point)[column]);
  }
}

}  // namespace

void MekTessPointIter::Initialize(const MekTessFace* face) {
  _Face = IfMeshed(face);
  _Count = _Face ? _Face->GetNbxPoint() : 0;
  Reset();
}

int MekTessPointIter::GetPointNu() const { return _Current ? DeliveredNumber(_Current, _Face) : 0; }

const double* MekTessPointIter::GetPointXyz() const { return _Current ? _Current->GetXyz() : nullptr; }

const double* MekTessPointIter::GetPointUv() const { return _Current ? _Current->GetUv() : nullptr; }

bool MekTessPointIter::GetPointNor(const MekMathVector*& normal) const {
  normal = _Current ? &_Current->GetNor() : nullptr;
  return normal != nullptr;
}

void MekTessPointIter::GetPointXyzAll(float positions[][3]) const {
  FillRows(_Face, positions, [](const MekTessPoint& point) { return point.GetXyz(); });
}

void MekTessPointIter::GetPointNorAll(float normals[][3]) const {
  FillRows(_Face, normals, [](const MekTessPoint& point) { return point.GetNor().data(); });
}

void MekTessPointIter::GetPointUvAll(float parameters[][2]) const {
  FillRows(_Face, parameters, [](const MekTessPoint& point) { return point.GetUv(); });
}

void MekTessPointIter::GoToNext() {
  if (_Current) _Current = FirstLiveFrom(_Current->GetPointSuiv());
}

// The list may open with removed points, which must not become current.
void MekTessPointIter::Reset() { _Current = FirstLiveFrom(_Face ? _Face->GetPointFirst() : nullptr); }
