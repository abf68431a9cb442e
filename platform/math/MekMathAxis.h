#pragma once

#include "platform/math/MekMathPoint.h"

// A right-handed orthonormal frame; the world's by default.
class MekMathAxis {
 public:
  MekMathAxis() = default;
  // The two directions must be orthonormal.
  MekMathAxis(const MekMathPoint& origin, const MekMathDirection& first, const MekMathDirection& second)
      : _Origin(origin), _First(first), _Second(second), _Third(Cross(first, second)) {}

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetFirstDirection() const { return _First; }
  const MekMathDirection& GetSecondDirection() const { return _Second; }
  const MekMathDirection& GetThirdDirection() const { return _Third; }

  // The world's vector, and point, that have the given coordinates in this frame.
  MekMathVector VectorAt(double x, double y, double z) const { return x * _First + y * _Second + z * _Third; }
  MekMathPoint PointAt(double x, double y, double z) const { return _Origin + VectorAt(x, y, z); }

 private:
  MekMathPoint _Origin;
  MekMathDirection _First = MekMathI;
  MekMathDirection _Second = MekMathJ;
  MekMathDirection _Third = MekMathK;
};
