#pragma once

#include "platform/math/MekMathCurve.h"
#include "platform/math/MekMathPoint.h"

// An unbounded line, parameterised by length.
class MekMathLine final : public MekMathCurve {
 public:
  MekMathLine(const MekMathPoint& origin, const MekMathVector& direction)
      : _Origin(origin), _Direction(direction.Normalized()) {}
  MekMathLine(const MekMathPoint& origin, const MekMathPoint& second) : MekMathLine(origin, second - origin) {}

  std::string_view IsA() const override { return "MekMathLine"; }
  bool IsATypeOf(unsigned type) const override { return type == kLineType; }

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetDirection() const { return _Direction; }

  // The nearest point of the line; the origin for a line without direction.
  MekMathPoint Project(const MekMathPoint& point) const {
    return _Origin + Dot(point - _Origin, _Direction) * _Direction;
  }

 private:
  MekMathPoint _Origin;
  MekMathDirection _Direction;
};

inline double Distance(const MekMathPoint& point, const MekMathLine& line) {
  return point.DistanceTo(line.Project(point));
}
