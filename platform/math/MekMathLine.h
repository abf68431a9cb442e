#pragma once

#include "platform/math/MekMathCurve.h"
#include "platform/math/MekMathPoint.h"

// An unbounded line, parameterised by length.
class MekMathLine final : public MekMathCurve {
 public:
  MekMathLine(const MekMathPoint& origin, const MekMathVector& direction)
      : _Origin(origin), _Direction(direction.Normalized()) {}
  MekMathLine(const MekMathPoint& origin, const MekMathPoint& second) : MekMathLine(origin, second - origin) {}
  // For a curve whose parameter runs at that length per unit.
  MekMathLine(const MekMathPoint& origin, const MekMathVector& direction, double scale)
      : _Origin(origin), _Direction(direction.Normalized()), _Scale(scale) {}

  std::string_view IsA() const override { return "MekMathLine"; }
  bool IsATypeOf(unsigned type) const override { return type == kLineType; }

  const MekMathPoint& GetOrigin() const { return _Origin; }
  const MekMathDirection& GetDirection() const { return _Direction; }
  // The length from the origin is scale x the curve's parameter.
  double GetScale() const { return _Scale; }

  // The nearest point of the line; the origin for a line without direction.
  MekMathPoint Project(const MekMathPoint& point) const {
    return _Origin + Dot(point - _Origin, _Direction) * _Direction;
  }

 private:
  MekMathPoint _Origin;
  MekMathDirection _Direction;
  double _Scale = 1;
};

inline double Distance(const MekMathPoint& point, const MekMathLine& line) {
  return point.DistanceTo(line.Project(point));
}
