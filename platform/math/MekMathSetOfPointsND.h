#pragma once

#include <span>
#include <vector>

#include "platform/system/MekError.h"

// A growable sequence of points of one dimension, indexed from 0 and range-checked.
class MekMathSetOfPointsND {
 public:
  explicit MekMathSetOfPointsND(int dimension, int capacity = 0) : _Dimension(dimension) {
    _Coordinates.reserve(static_cast<std::size_t>(capacity) * dimension);
  }

  int GetDimension() const { return _Dimension; }
  int GetNumberOfPoints() const { return _Count; }

  // The coordinates of one point, valid until the set changes.
  const double* GetPoint(int index) const {
    if (index < 0 || index >= _Count) MekThrowIndexOutOfRange(index, 0, _Count - 1);
    return &_Coordinates[static_cast<std::size_t>(index) * _Dimension];
  }
  // The coordinates of all points, one point after the other.
  std::span<const double> GetCoordinates() const { return _Coordinates; }

  void AddPoint(const double* coordinates) {
    _Coordinates.insert(_Coordinates.end(), coordinates, coordinates + _Dimension);
    ++_Count;
  }

  // Reset drops the points and Pack gives back the memory that no point uses.
  void Reset() {
    _Coordinates.clear();
    _Count = 0;
  }
  void Pack() { _Coordinates.shrink_to_fit(); }

 private:
  int _Dimension;
  int _Count = 0;
  std::vector<double> _Coordinates;
};
