#pragma once

#include "tessellation/contour/MekTessContour.h"
#include "tessellation/mesh/crossing/MekTessPointIterator.h"

// A contour as a polyline: the start of its entry bar, then the end of each bar. A closed contour of n bars gives
// n + 1 points, and the end of the k-th bar has index k + 1.
class MekTessContourPtIterator final : public MekTessPointIterator {
 public:
  // A null contour keeps the earlier binding.
  void Initialize(const MekTessContour* contour) {
    _AtStart = true;
    if (!contour) return;
    _First = contour->GetBarre();
    Reset();
  }

  void Reset() {
    _Bar = _First;
    _AtStart = true;
    if (!_Bar) return;
    _Point = _Bar->GetPoint1();
    _Position = 1;
  }

  void GoToNext() override {
    ++_Position;
    if (!_AtStart && _Bar) {
      _Bar = _Bar->GetBarreSuiv() == _First ? nullptr : _Bar->GetBarreSuiv();
      if (!_Bar) _Position = 0;
    }
    _AtStart = false;
    if (_Bar) _Point = _Bar->GetPoint2();
  }

  bool IsExhausted() const override { return !_Bar; }
  int GetIdxLine() const override { return _Position; }
  MekTessPoint* GetPoint() const override { return _Bar ? _Point : nullptr; }

  // Zeros once exhausted.
  void GetPointXyz(double xyz[3]) const override {
    if (const MekTessPoint* point = GetPoint()) return point->GetXyz(xyz);
    xyz[0] = xyz[1] = xyz[2] = 0;
  }
  void GetPointUv(double uv[2]) const override {
    if (const MekTessPoint* point = GetPoint()) return point->GetUv(uv);
    uv[0] = uv[1] = 0;
  }

 private:
  MekTessBarre* _First = nullptr;
  MekTessBarre* _Bar = nullptr;
  MekTessPoint* _Point = nullptr;
  int _Position = 0;
  bool _AtStart = true;
};
